// Before the long run trusts a counter to stay flat, it must see a leak: the
// soak plug-in leaks in the running console on command, and each counter of
// the console process is read before and after. Under Wine some of the
// Windows calls answer 0 for every process; the run then relies on the
// second source of the same kind, which must see the leak.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "ProcessCounters.h"
#include "SoakCodes.h"
#include "SoakDay.h"

namespace {

using namespace ProcessCounters;

struct LeakCase {
    SoakCodes::LeakKind kind;
    const char* what;
    int count;
    // The counters that must grow by at least this much (kCount: none); a
    // Windows call may instead be blind (0 before and after).
    Counter counters[3];
    long long atLeast;
};

const LeakCase kLeaks[] = {
    {SoakCodes::LeakMemory, "64 KB blocks", 64, {PrivateBytes, WorkingSet, LinuxPrivateDirty}, 64 * 64 * 3 / 4},
    {SoakCodes::LeakHandle, "events", 200, {HandleCount, HandleTable, kCount}, 200},
    {SoakCodes::LeakGdi, "brushes", 200, {GdiObjects, GdiTable, kCount}, 200},
    {SoakCodes::LeakWindow, "windows", 50, {UserObjects, Windows, kCount}, 50},
};

bool Blind(long long before, long long after) { return before <= 0 && after <= 0; }

}  // namespace

TEST(SoakLeakProof, EachCounterSeesADeliberateLeakInTheConsole)
{
    SoakDay day;
    ASSERT_EQ("", day.Start());
    Process console(day.ConsoleId(), "tolvane.exe");
    ASSERT_TRUE(console.Opened());
    ASSERT_NE(0, console.LinuxId()) << "the console's Linux process was not found";

    std::string blind;
    for (const LeakCase& leak : kLeaks) {
        const Reading before = console.Read();
        ASSERT_EQ(1, day.Signal(SoakCodes::kLeak, SoakCodes::LeakData(leak.kind, leak.count))) << leak.what;
        const Reading after = console.Read();
        const char* headings[] = {"before", "after"};
        const Reading both[] = {before, after};
        printf("leaked %d %s:\n%s", leak.count, leak.what, Table(headings, both, 2).c_str());
        for (Counter counter : leak.counters) {
            if (counter == kCount) continue;
            const Info& info = Describe(counter);
            const long long grew = after.value[counter] - before.value[counter];
            if (info.windowsCall && Blind(before.value[counter], after.value[counter])) {
                blind += std::string(blind.empty() ? "" : ", ") + info.name;
                continue;
            }
            EXPECT_GE(grew, leak.atLeast) << info.name << " did not see " << leak.count << " " << leak.what;
        }
    }
    // The second sources are never blind: the run relies on them where a call is.
    printf("Windows calls that answer 0 here: %s\n", blind.empty() ? "none" : blind.c_str());

    // Menus are USER objects that no window count sees: only the Windows call
    // or, in bulk, the private memory.
    const Reading before = console.Read();
    ASSERT_EQ(1, day.Signal(SoakCodes::kLeak, SoakCodes::LeakData(SoakCodes::LeakMenu, 2000)));
    const Reading after = console.Read();
    const char* headings[] = {"before", "after"};
    const Reading both[] = {before, after};
    printf("leaked 2000 menus:\n%s", Table(headings, both, 2).c_str());
    if (!Blind(before.value[UserObjects], after.value[UserObjects])) {
        EXPECT_GE(after.value[UserObjects] - before.value[UserObjects], 2000);
    } else {
        EXPECT_GE(after.value[LinuxPrivateDirty] - before.value[LinuxPrivateDirty], 100)
            << "2000 menus left no trace in the private memory";
    }
}
