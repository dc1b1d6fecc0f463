// Moving the console's auto-start value from RunServices to Run, in the
// machine's registry of the test prefix, put back as it was afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "ConsoleAutoStart.h"
#include "RegistryValueGuard.h"

namespace {

const char kRunServices[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices";
const char kRun[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// A new fixture is built for each test, so both guards are constructed before the test body runs
// and destroyed after it.
class ConsoleAutoStartTest : public ::testing::Test {
protected:
    RegistryValueGuard run_{HKEY_LOCAL_MACHINE, kRun, "Tolvane"};
    RegistryValueGuard runServices_{HKEY_LOCAL_MACHINE, kRunServices, "Tolvane"};
};

TEST_F(ConsoleAutoStartTest, ValueMovesToRunWithItsText)
{
    const std::string command = "\"C:\\Program Files\\Haldrex\\tolvane.exe\" /min";
    run_.Delete();
    ASSERT_TRUE(runServices_.WriteString(command));

    ConsoleAutoStart::MoveToRun();

    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(run_.Read(&type, &bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // The stored size includes the terminating zero, hence one byte more than the text.
    EXPECT_EQ(command.size() + 1, bytes.size());
    EXPECT_EQ(command, run_.ReadString());
    EXPECT_FALSE(runServices_.Read(&type, &bytes));
}

TEST_F(ConsoleAutoStartTest, WithoutValueRunIsLeftAlone)
{
    // With nothing to move, an existing Run value must be neither overwritten nor deleted.
    ASSERT_TRUE(run_.WriteString("keep me"));
    runServices_.Delete();
    ConsoleAutoStart::MoveToRun();
    EXPECT_EQ("keep me", run_.ReadString());
}

TEST_F(ConsoleAutoStartTest, ValueLongerThanItsRoomStaysWhereItIs)
{
    // 3 + 300 + 12 = 315 characters. A command this long must be neither cut nor lost: Run keeps
    // its old text and RunServices keeps the whole command.
    const std::string command = "C:\\" + std::string(300, 'x') + "\\tolvane.exe";
    ASSERT_TRUE(run_.WriteString("keep me"));
    ASSERT_TRUE(runServices_.WriteString(command));
    ConsoleAutoStart::MoveToRun();
    EXPECT_EQ("keep me", run_.ReadString());
    EXPECT_EQ(command, runServices_.ReadString());
}

}  // namespace
