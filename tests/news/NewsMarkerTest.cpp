// The news marker pellow.dat and the test whether news.txt is new: only the
// equality of the file's modification time with the marker's counts.
#include "NewsMarker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <sys/utime.h>
#else
#include <sys/stat.h>
#include <utime.h>
#endif

#include "ScratchFolder.h"

namespace {

void SetModificationTime(const std::string& path, int32_t time)
{
#ifdef _WIN32
    struct _utimbuf times = {time, time};
    ASSERT_EQ(0, _utime(path.c_str(), &times));
#else
    struct utimbuf times = {time, time};
    ASSERT_EQ(0, utime(path.c_str(), &times));
#endif
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values) bytes += static_cast<char>(value);
    return bytes;
}

class NewsMarkerTest : public ::testing::Test {
protected:
    void WriteNews(const std::string& content, int32_t time)
    {
        ScratchFolder::WriteBytes(news_, content);
        SetModificationTime(news_, time);
    }

    ScratchFolder folder_;
    const std::string news_ = folder_.File("news.txt");
    const std::string marker_ = folder_.File("pellow.dat");
};

}  // namespace

TEST_F(NewsMarkerTest, ReadsTheFirstFourBytesLittleEndian)
{
    const struct {
        const char* name;
        std::string bytes;
        bool known;
        int32_t time;
    } kCases[] = {
        {"empty", "", false, 0},
        {"three bytes", Bytes({1, 2, 3}), false, 0},
        {"four bytes", Bytes({0x78, 0x56, 0x34, 0x12}), true, 0x12345678},
        {"signed", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), true, -1},
        {"high bits below the top byte", Bytes({0xC8, 0x90, 0xA0, 0x01}), true, 0x01A090C8},
        {"longer", Bytes({0x10, 0, 0, 0, 0x99, 0x99}), true, 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchFolder::WriteBytes(marker_, c.bytes);
        NewsMarker marker;
        marker.Read(marker_.c_str());
        EXPECT_EQ(c.known, marker.Known());
        if (c.known) {
            EXPECT_EQ(c.time, marker.Time());
        }
    }
}

TEST_F(NewsMarkerTest, MissingMarkerRemembersNothingAndCreatesNothing)
{
    NewsMarker marker;
    marker.Read(marker_.c_str());
    EXPECT_FALSE(marker.Known());
    EXPECT_FALSE(ScratchFolder::Exists(marker_));
}

// A marker read after a good one replaces what the good one said: a marker
// that is gone, too short or may not be written leaves no time behind, and
// then any news file is new again.
TEST_F(NewsMarkerTest, AFailedReadForgetsTheTimeOfAnEarlierGoodOne)
{
    const struct {
        const char* name;
        void (*spoil)(const std::string& marker);
    } kCases[] = {
        {"removed", [](const std::string& marker) { std::remove(marker.c_str()); }},
        {"cut to three bytes",
         [](const std::string& marker) { ScratchFolder::WriteBytes(marker, Bytes({1, 2, 3})); }},
        {"made read-only", [](const std::string& marker) { ScratchFolder::SetReadOnly(marker, true); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchFolder::SetReadOnly(marker_, false);
        WriteNews("item", 0x5F5E1234);
        ScratchFolder::WriteBytes(marker_, Bytes({0x34, 0x12, 0x5E, 0x5F}));
        NewsMarker marker;
        marker.Read(marker_.c_str());
        ASSERT_TRUE(marker.Known());
        ASSERT_FALSE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));

        c.spoil(marker_);
        marker.Read(marker_.c_str());
        EXPECT_FALSE(marker.Known());
        EXPECT_TRUE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));
    }
    ScratchFolder::SetReadOnly(marker_, false);
}

// The marker is opened for update: one that may be read but not written is
// not trusted, and it stays as it was.
TEST_F(NewsMarkerTest, ReadOnlyMarkerIsNotTrusted)
{
    ScratchFolder::WriteBytes(marker_, Bytes({0x34, 0x12, 0x5E, 0x5F}));
    ScratchFolder::SetReadOnly(marker_, true);
    WriteNews("item", 0x5F5E1234);
    NewsMarker marker;
    marker.Read(marker_.c_str());
    EXPECT_FALSE(marker.Known());
    EXPECT_TRUE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));
    ScratchFolder::SetReadOnly(marker_, false);
    EXPECT_EQ(Bytes({0x34, 0x12, 0x5E, 0x5F}), ScratchFolder::ReadBytes(marker_));
}

#ifdef _WIN32
// Update mode also fails on a marker that another program holds open without
// sharing writes; such a marker is not trusted either.
TEST_F(NewsMarkerTest, MarkerHeldWithoutSharingWritesIsNotTrusted)
{
    ScratchFolder::WriteBytes(marker_, Bytes({0x34, 0x12, 0x5E, 0x5F}));
    HANDLE held = CreateFileA(marker_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    NewsMarker marker;
    marker.Read(marker_.c_str());
    CloseHandle(held);
    EXPECT_FALSE(marker.Known());
}
#endif

TEST(NewsMarkerDecode, TakesTheFirstFourBytesOfAnyLongerRun)
{
    const unsigned char bytes[] = {0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB, 0xCC, 0xDD};
    const struct {
        size_t size;
        bool decoded;
    } kCases[] = {{0, false}, {1, false}, {3, false}, {4, true}, {5, true}, {8, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.size);
        int32_t time = 77;
        EXPECT_EQ(c.decoded, NewsMarker::Decode(bytes, c.size, &time));
        EXPECT_EQ(c.decoded ? 0x12345678 : 77, time);
    }
    int32_t time = 77;
    EXPECT_FALSE(NewsMarker::Decode(nullptr, 4, &time));
    EXPECT_EQ(77, time);
}

TEST(NewsMarkerWrite, ReportsEveryFailure)
{
    ScratchFolder folder;
    EXPECT_FALSE(NewsMarker::Write(nullptr, 1));
    EXPECT_FALSE(NewsMarker::Write(folder.Path().c_str(), 1));   // a folder
    EXPECT_FALSE(NewsMarker::Write((folder.File("missing") + "/pellow.dat").c_str(), 1));
    EXPECT_TRUE(NewsMarker::Write(folder.File("pellow.dat").c_str(), -2));
    EXPECT_EQ(Bytes({0xFE, 0xFF, 0xFF, 0xFF}), ScratchFolder::ReadBytes(folder.File("pellow.dat")));
#ifndef _WIN32
    // The device takes the open and the buffered write, and fails the flush at close.
    EXPECT_FALSE(NewsMarker::Write("/dev/full", 1));
#endif
}

TEST_F(NewsMarkerTest, FirstNewsFileIsTakenAndItsTimeWrittenAsFourBytes)
{
    const struct {
        int32_t time;
        std::string marker;
    } cases[] = {
        {0x5F5E1234, Bytes({0x34, 0x12, 0x5E, 0x5F})},
        {0, Bytes({0, 0, 0, 0})},  // stamped at the epoch, as some unpackers leave files
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        std::remove(marker_.c_str());
        WriteNews("[Header]\r\nText=one\r\n", c.time);
        NewsMarker marker;
        marker.Read(marker_.c_str());
        EXPECT_TRUE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));
        EXPECT_EQ(c.marker, ScratchFolder::ReadBytes(marker_));

        // A second check, and a new run that reads the marker, find nothing new.
        EXPECT_FALSE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));
        NewsMarker nextRun;
        nextRun.Read(marker_.c_str());
        EXPECT_FALSE(nextRun.TakeIfChanged(news_.c_str(), marker_.c_str()));
    }
}

TEST_F(NewsMarkerTest, OnlyEqualityOfTimesCounts)
{
    WriteNews("first", 1600000000);
    NewsMarker marker;
    ASSERT_TRUE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));

    WriteNews("new content, same time", 1600000000);
    EXPECT_FALSE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));

    WriteNews("older", 1500000000);
    EXPECT_TRUE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));
    EXPECT_EQ(1500000000, marker.Time());
    // The marker is rewritten, not added to: the next run finds the older file taken.
    EXPECT_EQ(Bytes({0x00, 0x2F, 0x68, 0x59}), ScratchFolder::ReadBytes(marker_));
    NewsMarker nextRun;
    nextRun.Read(marker_.c_str());
    EXPECT_FALSE(nextRun.TakeIfChanged(news_.c_str(), marker_.c_str()));

    WriteNews("older", 1500000001);  // only touched
    EXPECT_TRUE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));
}

TEST_F(NewsMarkerTest, MissingNewsFileChangesNothing)
{
    ScratchFolder::WriteBytes(marker_, Bytes({1, 0, 0, 0}));
    NewsMarker marker;
    marker.Read(marker_.c_str());
    EXPECT_FALSE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));
    EXPECT_EQ(1, marker.Time());
    EXPECT_EQ(Bytes({1, 0, 0, 0}), ScratchFolder::ReadBytes(marker_));
    // A news file that turns up with the marker's time is still the one taken.
    WriteNews("back again", 1);
    EXPECT_FALSE(marker.TakeIfChanged(news_.c_str(), marker_.c_str()));
}

// A marker that cannot be written keeps the time for this run only.
TEST_F(NewsMarkerTest, UnwritableMarkerKeepsTheTimeInMemory)
{
    const std::string blocked = folder_.File("missing-folder") + "/pellow.dat";
    WriteNews("item", 1600000000);
    NewsMarker marker;
    EXPECT_TRUE(marker.TakeIfChanged(news_.c_str(), blocked.c_str()));
    EXPECT_FALSE(marker.TakeIfChanged(news_.c_str(), blocked.c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(blocked));

    NewsMarker nextRun;
    nextRun.Read(blocked.c_str());
    EXPECT_TRUE(nextRun.TakeIfChanged(news_.c_str(), blocked.c_str()));
}
