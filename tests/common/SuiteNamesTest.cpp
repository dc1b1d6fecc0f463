// The names other programs and Windows know the suite by, pinned letter for
// letter: every other test takes them from SuiteNames, so a slip there would
// go unseen anywhere else.
#include <gtest/gtest.h>
#include <string>
#include <SuiteNames.h>

TEST(SuiteNames, AreTheNamesThePeersUse)
{
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {SuiteNames::kFindConsoleMessage, "TOLVANEFindConsole"},
        {SuiteNames::kSignalOutMessage, "QX_SIGNAL_OUT"},
        {SuiteNames::kSignalInMessage, "QX_SIGNAL_IN"},
        {SuiteNames::kTaskbarCreatedMessage, "TaskbarCreated"},
        {SuiteNames::kConsoleMutex, "Global\\TOLVANE-829B0B98-A977-4C10-AAA1-67D5012442DD"},
        {SuiteNames::kReplacerMutex, "Global\\FERNIX-4D1D2944-5059-4bd5-8D5B-7FE163F2A62F"},
        {SuiteNames::kRunKey, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"},
        {SuiteNames::kRunServicesKey, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices"},
        {SuiteNames::kAutoStartValue, "Tolvane"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(c.expected), c.name);
    EXPECT_EQ(0x0400u + 101u, SuiteNames::kConsoleSignalMessage);
}
