// Moving the console's auto-start value from RunServices to Run, in the
// machine's registry of the test prefix, put back as it was afterwards.
#include <gtest/gtest.h>
#include <SuiteNames.h>
#include <windows.h>
#include <string>
#include <vector>
#include "ConsoleAutoStart.h"
#include "RegistryValueGuard.h"

namespace {


// Checks what ConsoleAutoStart::MoveToRun does with a value found under RunServices: it is carried
// over as text, quoted if it is the bare path of an existing file with blanks, or left where it
// is. The fixture's tests work under HKEY_LOCAL_MACHINE through two guards for the same value
// name, one per key, which set up both sides before the call and read the result after it. The
// last test needs a root without a Run key, so it passes MoveToRun the key of a ScratchRoot, where
// the test itself decides which keys exist.
class ConsoleAutoStartTest : public ::testing::Test {
protected:
    RegistryValueGuard run_{HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, SuiteNames::kAutoStartValue};
    RegistryValueGuard runServices_{HKEY_LOCAL_MACHINE, SuiteNames::kRunServicesKey, SuiteNames::kAutoStartValue};
};

TEST_F(ConsoleAutoStartTest, ValueMovesToRunWithItsText)
{
    const std::string command = "\"C:\\Program Files\\Haldrex\\tolvane.exe\" /min";
    // With Run emptied first, whatever is read there later was put there by the move.
    run_.Delete();
    ASSERT_TRUE(runServices_.WriteString(command));

    ConsoleAutoStart::MoveToRun();

    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(run_.Read(&type, &bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // The stored size counts the terminating zero: 43 characters make 44 bytes.
    EXPECT_EQ(command.size() + 1, bytes.size());
    EXPECT_EQ(command, run_.ReadString());
    EXPECT_FALSE(runServices_.Read(&type, &bytes));
}

// Without short names a path keeps its blanks: unquoted, Windows would first try
// "C:\Haldrex.exe". The path of a file goes to Run quoted; other text as it is.
TEST_F(ConsoleAutoStartTest, PathWithABlankMovesToRunQuoted)
{
    const char folder[] = "C:\\Haldrex Run Test";
    const char program[] = "C:\\Haldrex Run Test\\tolvane.exe";
    ASSERT_TRUE(CreateDirectoryA(folder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    // An empty file is enough: it sets the first case apart from "gone.exe", which has the same
    // blanks but names no file and so moves unquoted.
    HANDLE file = CreateFileA(program, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    struct Case {
        const char* stored;
        const char* moved;
    };
    const Case cases[] = {
        {"C:\\Haldrex Run Test\\tolvane.exe", "\"C:\\Haldrex Run Test\\tolvane.exe\""},
        {"\"C:\\Haldrex Run Test\\tolvane.exe\"", "\"C:\\Haldrex Run Test\\tolvane.exe\""},
        {"C:\\Haldrex Run Test\\gone.exe", "C:\\Haldrex Run Test\\gone.exe"},
        {"C:\\HALDRE~1\\TOLVANE.EXE /min", "C:\\HALDRE~1\\TOLVANE.EXE /min"},
        {"C:\\HALDRE~1\\TOLVANE.EXE", "C:\\HALDRE~1\\TOLVANE.EXE"},
    };
    for (const Case& c : cases) {
        // Clears the previous round's result, which could otherwise pass for this one's.
        run_.Delete();
        ASSERT_TRUE(runServices_.WriteString(c.stored));
        ConsoleAutoStart::MoveToRun();
        EXPECT_EQ(c.moved, run_.ReadString()) << c.stored;
    }
    // The file goes first, since RemoveDirectoryA removes only an empty folder.
    DeleteFileA(program);
    RemoveDirectoryA(folder);
}

TEST_F(ConsoleAutoStartTest, WithoutValueRunIsLeftAlone)
{
    ASSERT_TRUE(run_.WriteString("keep me"));
    runServices_.Delete();
    ConsoleAutoStart::MoveToRun();
    EXPECT_EQ("keep me", run_.ReadString());
}

TEST_F(ConsoleAutoStartTest, ValueLongerThanItsRoomStaysWhereItIs)
{
    // 3 + 300 + 12 = 315 characters, more than MAX_PATH (260).
    const std::string command = "C:\\" + std::string(300, 'x') + "\\tolvane.exe";
    ASSERT_TRUE(run_.WriteString("keep me"));
    ASSERT_TRUE(runServices_.WriteString(command));
    ConsoleAutoStart::MoveToRun();
    EXPECT_EQ("keep me", run_.ReadString());
    EXPECT_EQ(command, runServices_.ReadString());
}

// A registry tree of the test's own under HKEY_CURRENT_USER, standing in for
// the machine's root key, removed with everything in it at the end.
class ScratchRoot {
public:
    // The process id keeps test runs going on at the same time apart. A failed creation leaves the
    // key null, which the test checks through Get().
    ScratchRoot() : name_("Software\\HaldrexAutoStartTest" + std::to_string(GetCurrentProcessId()))
    {
        RegCreateKeyExA(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    }
    ~ScratchRoot()
    {
        RegCloseKey(key_);
        DeleteTree(HKEY_CURRENT_USER, name_);
    }
    // A copy would close the same handle and delete the same tree a second time.
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;

    HKEY Get() const { return key_; }
    bool CreateKey(const char* subKey) const
    {
        HKEY created = nullptr;
        if (RegCreateKeyExA(key_, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr) != ERROR_SUCCESS)
            return false;
        RegCloseKey(created);
        return true;
    }
    bool Write(const char* subKey, const std::string& text) const
    {
        HKEY opened = nullptr;
        // Opens without creating, so writing under a key that was never made returns false.
        if (RegOpenKeyExA(key_, subKey, 0, KEY_WRITE, &opened) != ERROR_SUCCESS)
            return false;
        const LONG result = RegSetValueExA(opened, SuiteNames::kAutoStartValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                           static_cast<DWORD>(text.size() + 1));
        RegCloseKey(opened);
        return result == ERROR_SUCCESS;
    }
    // The text of "Tolvane" under subKey, or "<missing>".
    std::string Read(const char* subKey) const
    {
        char text[512] = "";
        // One byte less than the zero-filled buffer, so the text stays terminated even if the
        // stored data has no zero. Data over 511 bytes fails the query and reads as "<missing>".
        DWORD size = sizeof(text) - 1;
        HKEY opened = nullptr;
        if (RegOpenKeyExA(key_, subKey, 0, KEY_READ, &opened) != ERROR_SUCCESS)
            return "<missing>";
        const LONG result = RegQueryValueExA(opened, SuiteNames::kAutoStartValue, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(opened);
        return result == ERROR_SUCCESS ? std::string(text) : "<missing>";
    }

private:
    // Works from the leaves up, because RegDeleteKeyA on Windows NT refuses a key that still has
    // subkeys.
    static void DeleteTree(HKEY parent, const std::string& name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return;
        char child[256];
        DWORD length = sizeof(child);
        // The index stays 0: once a child is deleted the next one takes its place, and a rising
        // index would skip keys.
        while (RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            DeleteTree(key, child);
            // The call replaced the length with that of the name it returned, so the full room is
            // set again.
            length = sizeof(child);
        }
        RegCloseKey(key);
        RegDeleteKeyA(parent, name.c_str());
    }

    std::string name_;
    HKEY key_ = nullptr;
};

// An installation whose Run key is missing (or cannot be written) must keep
// the console's start at log-on where it was.
TEST(ConsoleAutoStartMove, ValueStaysUnderRunServicesUntilRunHoldsIt)
{
    ScratchRoot root;
    ASSERT_NE(nullptr, root.Get());
    const std::string command = "C:\\PROGRA~1\\HALDREX\\TOLVANE.EXE";
    ASSERT_TRUE(root.CreateKey(SuiteNames::kRunServicesKey));
    ASSERT_TRUE(root.Write(SuiteNames::kRunServicesKey, command));

    // Only the RunServices key has been created so far, so the move has nowhere to write.
    ConsoleAutoStart::MoveToRun(root.Get());
    EXPECT_EQ(command, root.Read(SuiteNames::kRunServicesKey));
    EXPECT_EQ("<missing>", root.Read(SuiteNames::kRunKey));

    // Once Run can be opened the value moves.
    ASSERT_TRUE(root.CreateKey(SuiteNames::kRunKey));
    ConsoleAutoStart::MoveToRun(root.Get());
    EXPECT_EQ(command, root.Read(SuiteNames::kRunKey));
    EXPECT_EQ("<missing>", root.Read(SuiteNames::kRunServicesKey));
}

}  // namespace
