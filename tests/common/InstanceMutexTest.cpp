// The single-instance mutex: its name on each Windows, and that only creating it
// makes it exist.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <InstanceMutex.h>

namespace {

const char kName[] = "Global\\HALDREX-TEST-4A6C1F0E";

TEST(InstanceMutex, GlobalPrefixOnlyFromWindows2000On)
{
    struct Case {
        const char* system;
        DWORD platform;
        DWORD major;
        const char* expected;
    } cases[] = {
        {"Windows 95", VER_PLATFORM_WIN32_WINDOWS, 4, "HALDREX-TEST-4A6C1F0E"},
        {"Windows 98", VER_PLATFORM_WIN32_WINDOWS, 4, "HALDREX-TEST-4A6C1F0E"},
        {"Windows NT 4.0", VER_PLATFORM_WIN32_NT, 4, "HALDREX-TEST-4A6C1F0E"},
        {"Windows 2000", VER_PLATFORM_WIN32_NT, 5, kName},
        {"Windows Vista", VER_PLATFORM_WIN32_NT, 6, kName},
        {"Windows 10", VER_PLATFORM_WIN32_NT, 10, kName},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, InstanceMutex::NameFor(kName, c.platform, c.major)) << c.system;
    // A name without the prefix is used as it is everywhere.
    EXPECT_STREQ("PLAIN", InstanceMutex::NameFor("PLAIN", VER_PLATFORM_WIN32_WINDOWS, 4));
    EXPECT_STREQ("PLAIN", InstanceMutex::NameFor("PLAIN", VER_PLATFORM_WIN32_NT, 5));
}

TEST(InstanceMutex, TestingNeverCreates)
{
    EXPECT_FALSE(InstanceMutex::IsHeldElsewhere(kName));
    // Had the test created it, this creation would find it.
    InstanceMutex first;
    EXPECT_FALSE(first.CreateAndTestRunning(kName));
    EXPECT_TRUE(InstanceMutex::IsHeldElsewhere(kName));

    InstanceMutex second;
    EXPECT_TRUE(second.CreateAndTestRunning(kName));
}

TEST(InstanceMutex, EndsWithItsHolders)
{
    {
        InstanceMutex held;
        ASSERT_FALSE(held.CreateAndTestRunning(kName));
    }
    EXPECT_FALSE(InstanceMutex::IsHeldElsewhere(kName));
}

}  // namespace
