// The stand-ins themselves: command-line reading and the file locker.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "ChildProcess.h"
#include "ScratchFolder.h"
#include "StandinCommandLine.h"
#include "WindowProbe.h"

namespace {

TEST(StandinCommandLine, CommandWithoutProgramNameIsTheFirstArgument)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(Words{"stop"}, StandinCommandLine::Split(" stop", false));
    EXPECT_EQ(Words{"start"}, StandinCommandLine::Split("\"C:\\Program Files\\svc.exe\" start", true));
    EXPECT_EQ(Words{}, StandinCommandLine::Split("C:\\prod\\svc.exe", true));
    // Quotes keep a blank inside a word, while double and trailing blanks add no empty words. The
    // extra parentheses stop the macro from splitting its arguments at the comma in the braces.
    EXPECT_EQ((Words{"C:\\a b\\f.txt", "g"}), StandinCommandLine::Split("x.exe \"C:\\a b\\f.txt\"  g ", true));
}

bool IsLocked(const std::string& path)
{
    // This open shares everything, so it clashes only with a handle that itself refuses to share.
    // A missing file fails with another error and counts as not locked.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

TEST(StandinLocker, HoldsItsFilesUntilToldToEnd)
{
    ScratchFolder scratch("locker");
    ASSERT_TRUE(scratch.Write("one.dll", "1"));
    ASSERT_TRUE(scratch.Write("two words.dll", "2"));
    ChildProcess locker;
    ASSERT_TRUE(locker.Start(ScratchFolder::BuildFolder() + "standin_locker.exe",
                             "\"" + scratch.File("one.dll") + "\" \"" + scratch.File("two words.dll") + "\""));
    // Start returns before the locker has opened its files, so the test polls until both are held.
    ASSERT_TRUE(WindowProbe::WaitUntil(
        [&] { return IsLocked(scratch.File("one.dll")) && IsLocked(scratch.File("two words.dll")); }));
    EXPECT_FALSE(DeleteFileA(scratch.File("one.dll").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());

    // The name ends in the locker's process id, so the signal reaches this locker and no other
    // one.
    const std::string endName = "HaldrexStandinLocker.end." + std::to_string(locker.Id());
    HANDLE end = OpenEventA(EVENT_MODIFY_STATE, FALSE, endName.c_str());
    ASSERT_NE(nullptr, end);
    SetEvent(end);
    CloseHandle(end);
    ASSERT_TRUE(locker.Wait(5000));
    EXPECT_TRUE(DeleteFileA(scratch.File("one.dll").c_str()));
}

TEST(StandinLocker, EndsWhenItsWindowIsClosed)
{
    ScratchFolder scratch("locker");
    ASSERT_TRUE(scratch.Write("one.dll", "1"));
    ChildProcess locker;
    ASSERT_TRUE(locker.Start(ScratchFolder::BuildFolder() + "standin_locker.exe", scratch.File("one.dll")));
    HWND window = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil([&] {
        window = WindowProbe::FindTopLevel(locker.Id(), "HaldrexStandinLocker");
        return window != nullptr;
    }));
    // A posted message returns at once, so the Wait that follows is what shows the locker has
    // ended.
    PostMessageA(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(locker.Wait(5000));
    EXPECT_FALSE(IsLocked(scratch.File("one.dll")));
}

}  // namespace
