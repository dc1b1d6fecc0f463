// Joining a folder and a file name into a fixed path buffer: a path that does
// not fit is refused and leaves the buffer empty, never cut.
#include "PathJoin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(PathJoinTest, JoinsWhatFitsAndRefusesTheRest)
{
    const struct {
        const char* folder;
        const char* name;
        size_t size;          // the room the join is told of, within a larger buffer
        bool joined;
        const char* path;     // what the buffer starts with afterwards
    } cases[] = {
        {"C:\\prod\\", "news.txt", 260, true, "C:\\prod\\news.txt"},
        {"ab\\", "cd", 6, true, "ab\\cd"},              // exactly the room with the terminator
        {"ab\\", "cde", 6, false, ""},                   // one character too many
        {"abcdef", "", 6, false, ""},                    // the folder alone fills the room
        {"abcdefghij", "", 6, false, ""},                // the folder alone is longer than the room
        {"abcdefghij", "x", 6, false, ""},
        {"C:\\prod\\", "", 260, true, "C:\\prod\\"},    // an empty name gives the folder
        {"", "news.txt", 260, true, "news.txt"},         // an empty folder gives the name
        {nullptr, "news.txt", 260, true, "news.txt"},    // null counts as empty
        {"C:\\prod\\", nullptr, 260, true, "C:\\prod\\"},
        {nullptr, nullptr, 1, true, ""},
        {"", "", 1, true, ""},
        {"a", "", 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder ? c.folder : "(null)") + " + " + (c.name ? c.name : "(null)") +
                     " in " + std::to_string(c.size));
        char buffer[300];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(c.joined, PathJoin::Join(c.folder, c.name, buffer, c.size));
        // The text and its terminator are written, and nothing after them.
        std::string expected(sizeof buffer, '#');
        expected.replace(0, std::strlen(c.path) + 1, c.path, std::strlen(c.path) + 1);
        EXPECT_EQ(expected, std::string(buffer, sizeof buffer));
    }
}

TEST(PathJoinTest, BufferWithoutRoomIsNotTouched)
{
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_FALSE(PathJoin::Join("", "", buffer, 0));
    EXPECT_EQ(std::string(4, '#'), std::string(buffer, 4));
}

TEST(PathJoinTest, ArrayFormTakesTheArraysSize)
{
    char path[8];
    EXPECT_TRUE(PathJoin::Join("C:\\", "ab.t", path));
    EXPECT_STREQ("C:\\ab.t", path);
    EXPECT_FALSE(PathJoin::Join("C:\\", "abc.t", path));
    EXPECT_STREQ("", path);
}

}  // namespace
