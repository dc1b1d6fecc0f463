// Whole-file replacement: what is refused, and what a new file looks like.
#include "FileReplace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ScratchFolder.h"

namespace {

TEST(FileReplaceWhole, RefusalsLeaveTheFolderAsItWas)
{
    ScratchFolder folder;
    const std::string path = folder.File("settings.ini");
    ScratchFolder::WriteBytes(path, "old");
    const struct {
        const char* name;
        std::string target;
        const char* data;
        size_t size;
    } cases[] = {
        {"no path", "", "new", 3},
        {"no data", path, nullptr, 3},
        {"a folder", folder.Path(), "new", 3},
        {"a missing folder", folder.File("missing") + "/settings.ini", "new", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FileReplace::WriteWhole(c.target.c_str(), c.data, c.size));
        EXPECT_EQ("old", ScratchFolder::ReadBytes(path));
        EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder.Names());
    }
    EXPECT_FALSE(FileReplace::WriteWhole(nullptr, "new", 3));

    ScratchFolder::SetReadOnly(path, true);
    EXPECT_FALSE(FileReplace::WriteWhole(path.c_str(), "new", 3));
    ScratchFolder::SetReadOnly(path, false);
    EXPECT_EQ("old", ScratchFolder::ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder.Names());
}

TEST(FileReplaceWhole, AMissingFileIsCreatedWithTheBytes)
{
    ScratchFolder folder;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.ini", ""},
        {"text.ini", "[S]\r\nk=1\r\n"},
        {"binary.dat", std::string("\0\xff\r\n\x1a", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(c.name);
        EXPECT_TRUE(FileReplace::WriteWhole(path.c_str(), c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(c.bytes, ScratchFolder::ReadBytes(path));
    }
    // No bytes need no data pointer: the file is emptied.
    const std::string text = folder.File("text.ini");
    EXPECT_TRUE(FileReplace::WriteWhole(text.c_str(), nullptr, 0));
    EXPECT_EQ("", ScratchFolder::ReadBytes(text));
    EXPECT_EQ((std::vector<std::string>{"binary.dat", "empty.ini", "text.ini"}), folder.Names());
}

#ifndef _WIN32
// A new file may be read by everyone and written by its owner, whatever the
// process's file-creation mask and the temporary file's own mode say.
TEST(FileReplaceWhole, AMissingFileIsCreatedReadableByAll)
{
    ScratchFolder folder;
    const std::string path = folder.File("tolvane.ini");
    for (const mode_t mask : {0022, 0077, 0}) {
        SCOPED_TRACE(mask);
        std::remove(path.c_str());
        const mode_t old = umask(mask);
        const bool written = FileReplace::WriteWhole(path.c_str(), "x", 1);
        umask(old);
        ASSERT_TRUE(written);
        struct stat status;
        ASSERT_EQ(0, stat(path.c_str(), &status));
        EXPECT_EQ(0644u, status.st_mode & 07777);
    }
}

// A replaced file keeps its own mode, unusual ones included: the new bytes
// must not widen or narrow who may read, write or run it.
TEST(FileReplaceWhole, AReplacedFileKeepsItsMode)
{
    ScratchFolder folder;
    const std::string path = folder.File("live.ini");
    for (const mode_t mode : {0600, 0640, 0660, 0604, 0700, 0755, 0751, 02755}) {
        SCOPED_TRACE(mode);
        std::remove(path.c_str());
        ASSERT_TRUE(FileReplace::WriteWhole(path.c_str(), "old", 3));
        ASSERT_EQ(0, chmod(path.c_str(), mode));
        ASSERT_TRUE(FileReplace::WriteWhole(path.c_str(), "new bytes", 9));
        struct stat status;
        ASSERT_EQ(0, stat(path.c_str(), &status));
        EXPECT_EQ(static_cast<unsigned>(mode), status.st_mode & 07777u);
        EXPECT_EQ("new bytes", ScratchFolder::ReadBytes(path));
    }
    EXPECT_EQ(std::vector<std::string>{"live.ini"}, folder.Names());
}

// A copy that a cut save set aside takes the file's place before the save, so
// the new bytes get its mode bits and the copy does not linger.
TEST(FileReplaceWhole, ACopySetAsideIsTheFileThatIsReplaced)
{
    ScratchFolder folder;
    const std::string path = folder.File("tolvane.ini");
    const std::string aside = folder.File("tolvane.ini.0000002a00000002.hxold");
    ScratchFolder::WriteBytes(aside, "old");
    ASSERT_EQ(0, chmod(aside.c_str(), 0640));
    ASSERT_TRUE(FileReplace::WriteWhole(path.c_str(), "new", 3));
    EXPECT_EQ("new", ScratchFolder::ReadBytes(path));
    struct stat status;
    ASSERT_EQ(0, stat(path.c_str(), &status));
    EXPECT_EQ(0640u, status.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"tolvane.ini"}, folder.Names());
}

// A name without a folder lies in the current folder, however short.
TEST(FileReplaceWhole, ANameWithoutFolderIsWrittenInTheCurrentFolder)
{
    ScratchFolder folder;
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    ASSERT_EQ(0, chdir(folder.Path().c_str()));
    const bool written = FileReplace::WriteWhole("a", "x", 1);
    ASSERT_EQ(0, chdir(previous));
    EXPECT_TRUE(written);
    EXPECT_EQ("x", ScratchFolder::ReadBytes(folder.File("a")));
}

// Only a regular file is replaced: a named pipe stays what it is.
TEST(FileReplaceWhole, NoRegularFileIsRefused)
{
    ScratchFolder folder;
    const std::string path = folder.File("pipe.ini");
    ASSERT_EQ(0, mkfifo(path.c_str(), 0644));
    EXPECT_FALSE(FileReplace::WriteWhole(path.c_str(), "new", 3));
    struct stat status;
    ASSERT_EQ(0, stat(path.c_str(), &status));
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(std::vector<std::string>{"pipe.ini"}, folder.Names());
}
#endif

} // namespace
