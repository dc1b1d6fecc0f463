// Trace lines reaching a redirected standard output.
#include "TraceLog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScratchFolder.h"

namespace {

// Points the standard output at a file for the life of the object and gives
// back what was written to it.
class StdoutCapture {
public:
    // Creates the file and makes it the standard output at once. The handle in use before is kept
    // so that Stop() can put it back.
    explicit StdoutCapture(const std::string& path) : path_(path)
    {
        // CREATE_ALWAYS empties the file. Cases of one test share one folder and one file name, so
        // text of an earlier case would otherwise show up in the next.
        file_ = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        previous_ = GetStdHandle(STD_OUTPUT_HANDLE);
        SetStdHandle(STD_OUTPUT_HANDLE, file_);
    }
    ~StdoutCapture() { Stop(); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    bool Ok() const { return file_ != INVALID_HANDLE_VALUE; }

    // Puts the old output back before closing the file, so the standard handle never names a
    // closed one, and reads the file only after that. A second call, such as the destructor's,
    // skips the restoring and just reads again.
    std::string Stop()
    {
        if (file_ != INVALID_HANDLE_VALUE) {
            SetStdHandle(STD_OUTPUT_HANDLE, previous_);
            CloseHandle(file_);
            file_ = INVALID_HANDLE_VALUE;
        }
        return ScratchFolder::ReadBytes(path_);
    }

private:
    std::string path_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    HANDLE previous_ = nullptr;
};

class TraceLogTest : public ::testing::Test {
protected:
    // The level belongs to TraceLog and not to the fixture, so it would carry over into the next
    // test.
    void TearDown() override { TraceLog::SetLevel(0); }

    std::string Capture(int level, const std::function<void()>& write)
    {
        TraceLog::SetLevel(level);
        StdoutCapture capture(folder_.File("stdout.txt"));
        EXPECT_TRUE(capture.Ok());
        write();
        return capture.Stop();
    }

    ScratchFolder folder_;
};

TEST_F(TraceLogTest, LinesGetExactlyOneLineEnd)
{
    // The second row passes address 1 as a string. Formatting it would read invalid memory, so the
    // row passes only if the level is tested before the arguments are used.
    const struct {
        const char* name;
        int level;
        std::function<void()> write;
        std::string expected;
    } cases[] = {
        {"level 0 writes nothing", 0, [] { TraceLog::Write("TOLVANE: %d", 1); }, ""},
        {"level 0 does not even format",
         0, [] { TraceLog::Write("%s", reinterpret_cast<const char*>(1)); }, ""},
        {"line end added", 1, [] { TraceLog::Write("TOLVANE: init instance"); },
         "TOLVANE: init instance\n"},
        {"line end kept", 1, [] { TraceLog::Write("FERNIX: InitInstance\n"); },
         "FERNIX: InitInstance\n"},
        {"empty message", 1, [] { TraceLog::Write("%s", ""); }, "\n"},
        {"arguments formatted", 2, [] { TraceLog::Write("FERNIX: %s %d", "code", 38); },
         "FERNIX: code 38\n"},
        {"negative level traces", -1, [] { TraceLog::Write("x"); }, "x\n"},
        {"escaped percent", 1, [] { TraceLog::Write("50%% done"); }, "50% done\n"},
        {"percent in an argument is not a format again", 1,
         [] { TraceLog::Write("%s", "100%d %s %n"); }, "100%d %s %n\n"},
        {"lines in order", 1,
         [] {
             TraceLog::Write("one");
             TraceLog::Write("two\n");
             TraceLog::Write("three");
         },
         "one\ntwo\nthree\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, Capture(c.level, c.write));
    }
}

TEST_F(TraceLogTest, LongMessagesAreCutAndStillEndTheLine)
{
    // At most 4094 characters of text survive, followed by the line end. 4094 stay whole, while
    // 4095 and 10000 both shrink to 4094.
    const struct {
        size_t length;
        std::string expected;
    } cases[] = {
        {4094, std::string(4094, 'x') + "\n"},
        {4095, std::string(4094, 'x') + "\n"},
        {10000, std::string(4094, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string message(c.length, 'x');
        EXPECT_EQ(c.expected, Capture(1, [&] { TraceLog::Write("%s", message.c_str()); }));
    }
    // These are 4095 characters with the line end included. Nothing is cut and no second line end
    // is added, unlike the 4095 plain characters above, which lose one.
    const std::string withEnd = std::string(4094, 'y') + "\n";
    EXPECT_EQ(withEnd, Capture(1, [&] { TraceLog::Write("%s", withEnd.c_str()); }));
}

TEST_F(TraceLogTest, NoStandardOutputIsNoError)
{
    const HANDLE previous = GetStdHandle(STD_OUTPUT_HANDLE);
    // Null and INVALID_HANDLE_VALUE are the two ways Windows reports a missing standard handle.
    // The cast gives both list elements one type, which the loop needs to deduce it.
    for (const HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        TraceLog::SetLevel(1);
        SetStdHandle(STD_OUTPUT_HANDLE, none);
        TraceLog::Write("nowhere");
        SetStdHandle(STD_OUTPUT_HANDLE, previous);
    }
    // The lines written meanwhile are lost, and the next one reaches the output that is back.
    EXPECT_EQ("back\n", Capture(1, [] { TraceLog::Write("back"); }));
}

} // namespace
