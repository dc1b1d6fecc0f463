// The long run: the console, its plug-ins, its help panel and tray menu, the
// news popup it started and ombrix, through many rounds of a day's work; the
// counters of the console and of the popup must stay flat after a warm-up,
// and ombrix's saves must not make tolvane.ini grow.
//
//   soak_tests --gtest_filter=Soak.* --rounds=N   (default 200)
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "ProcessCounters.h"
#include "SoakDay.h"

namespace {

using namespace ProcessCounters;

int rounds = 200;

// How many of a file's lines start with the text.
int LinesStarting(const std::string& file, const std::string& text)
{
    int count = 0;
    for (size_t at = 0; at < file.size(); at = file.find('\n', at) + 1) {
        count += file.compare(at, text.size(), text) == 0;
        if (file.find('\n', at) == std::string::npos) break;
    }
    return count;
}

// The counters that work under Wine, on one line.
std::string Brief(const Reading& reading)
{
    char line[160];
    snprintf(line, sizeof(line), "dirty %lld KB, working set %lld KB, %lld handles, %lld GDI, %lld windows",
             reading.value[LinuxPrivateDirty], reading.value[WorkingSet], reading.value[HandleTable],
             reading.value[GdiTable], reading.value[Windows]);
    return line;
}

// Checks that no counter that reports grew by more than it may between two readings.
void ExpectFlat(const char* process, const Reading& warm, const Reading& end)
{
    for (int c = 0; c < kCount; ++c) {
        const Info& info = Describe(static_cast<Counter>(c));
        if (warm.value[c] <= 0 && end.value[c] <= 0) continue;  // not reported here
        EXPECT_LE(end.value[c] - warm.value[c], info.tolerance)
            << process << ": " << info.name << " grew from " << warm.value[c] << " to " << end.value[c];
    }
}

}  // namespace

TEST(Soak, ADayRepeatedLeavesTheCountersFlat)
{
    SoakDay day;
    ASSERT_EQ("", day.Start());
    Process console(day.ConsoleId(), "tolvane.exe");
    Process popup(day.PopupId(), "pellow.exe");
    ASSERT_TRUE(console.Opened() && popup.Opened());
    ASSERT_NE(0, console.LinuxId()) << "the console's Linux process was not found";
    ASSERT_NE(0, popup.LinuxId()) << "the news popup's Linux process was not found";

    // The warm-up ends with a save of ombrix, whose first save adds its keys to the file,
    // and lasts long enough for what the programs and Wine keep cached to fill up. Wine
    // caches a device context (with a region and a bitmap) for each window and kind of
    // context that has painted, and frees none while the process runs: the news popup's
    // table grows by some sixty entries at its first item, which the news step lets it paint.
    const int warmUp = std::min(rounds, (std::max(200, rounds / 5) + SoakDay::kOmbrixPeriod - 1) /
                                            SoakDay::kOmbrixPeriod * SoakDay::kOmbrixPeriod);
    if (warmUp == rounds) printf("%d rounds are only the warm-up: nothing is compared\n", rounds);
    const int report = std::max(1, rounds / 20);
    std::vector<Reading> consoleReadings{console.Read()};
    std::vector<Reading> popupReadings{popup.Read()};
    std::vector<std::string> headings{"start"};
    Reading consoleWarm = {}, popupWarm = {};
    std::string settingsWarm;
    const DWORD started = GetTickCount();

    std::string failed;
    int round = 1;
    for (; round <= rounds && failed.empty(); ++round) {
        failed = day.Round(round);
        if (!failed.empty()) {
            consoleReadings.push_back(console.Read());
            popupReadings.push_back(popup.Read());
            headings.push_back("failed " + std::to_string(round));
        } else if (round == warmUp) {
            consoleWarm = console.Read();
            popupWarm = popup.Read();
            settingsWarm = day.Settings();
            printf("GDI objects by type after the warm-up: tolvane.exe %s; pellow.exe %s\n",
                   console.GdiTypes().c_str(), popup.GdiTypes().c_str());
            consoleReadings.push_back(consoleWarm);
            popupReadings.push_back(popupWarm);
            headings.push_back("warm " + std::to_string(round));
        } else if (round % report == 0 || round == rounds) {
            consoleReadings.push_back(console.Read());
            popupReadings.push_back(popup.Read());
            headings.push_back(std::to_string(round));
            printf("round %d of %d, %.1f s (%s); tolvane.exe %s; pellow.exe %s\n", round, rounds,
                   (GetTickCount() - started) / 1000.0, day.StepTimes().c_str(),
                   Brief(consoleReadings.back()).c_str(), Brief(popupReadings.back()).c_str());
            fflush(stdout);
        }
    }
    const int played = round - 1;
    const double seconds = (GetTickCount() - started) / 1000.0;
    printf("%d rounds in %.1f s (%.3f s a round): %s\n", played, seconds, seconds / played, day.StepTimes().c_str());

    printf("GDI objects by type at the end: tolvane.exe %s; pellow.exe %s\n", console.GdiTypes().c_str(),
           popup.GdiTypes().c_str());
    std::vector<const char*> names;
    for (const std::string& heading : headings) names.push_back(heading.c_str());
    printf("tolvane.exe:\n%s", Table(names.data(), consoleReadings.data(), names.size()).c_str());
    printf("pellow.exe:\n%s", Table(names.data(), popupReadings.data(), names.size()).c_str());

    ASSERT_EQ("", failed) << "round " << played;
    ExpectFlat("tolvane.exe", consoleWarm, consoleReadings.back());
    ExpectFlat("pellow.exe", popupWarm, popupReadings.back());
    // Every save of ombrix rewrites the same keys: the file keeps its size and its keys once each.
    if (played >= SoakDay::kOmbrixPeriod) {
        const std::string settings = day.Settings();
        EXPECT_LE(settings.size(), settingsWarm.size() + 4) << settings;
        EXPECT_EQ(1, LinesStarting(settings, "OMBRIX_UID")) << settings;
        EXPECT_EQ(1, LinesStarting(settings, "OMBRIX_Country")) << settings;
    }
}

int SoakRounds() { return rounds; }

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (strncmp(argv[i], "--rounds=", 9) == 0) rounds = std::max(1, atoi(argv[i] + 9));
    }
    return RUN_ALL_TESTS();
}
