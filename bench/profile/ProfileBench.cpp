// profile_bench.exe: ProfileFile's speed. Typed lookups against the platform's
// profile functions, the load of a 1 MB file against reading its bytes, and how
// lookups grow with the length of the file.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "BenchFolder.h"
#include "FigureRecord.h"
#include "ProfileFile.h"
#include "Samples.h"
#include "SettingsFixture.h"
#include "Stopwatch.h"

namespace {

using Lookups = std::vector<SettingsFixture::Lookup>;

const int kLookups = 1000;

// Answers the number of lookups that gave a wrong value, so a fast wrong
// answer cannot pass for a fast right one.
int LookUpWithProfile(const ProfileFile* profile, const Lookups& lookups)
{
    int wrong = 0;
    char text[1024];
    for (const SettingsFixture::Lookup& lookup : lookups) {
        if (lookup.number) {
            int number = -1;
            if (ProfileFile::GetValue(profile, lookup.section.c_str(), lookup.key.c_str(), &number,
                                      sizeof number, "%d") != 1 || number != lookup.expectedNumber)
                ++wrong;
        } else {
            text[0] = '\0';
            if (ProfileFile::GetValue(profile, lookup.section.c_str(), lookup.key.c_str(), text,
                                      sizeof text, "%s") != 1 || lookup.expectedText != text)
                ++wrong;
        }
    }
    return wrong;
}

int LookUpWithPlatform(const std::string& path, const Lookups& lookups)
{
    int wrong = 0;
    char text[1024];
    for (const SettingsFixture::Lookup& lookup : lookups) {
        GetPrivateProfileStringA(lookup.section.c_str(), lookup.key.c_str(), "", text, sizeof text,
                                 path.c_str());
        if (lookup.number ? std::atoi(text) != lookup.expectedNumber : lookup.expectedText != text)
            ++wrong;
    }
    return wrong;
}

// Load plus lookups, the way a program reads its settings at start.
void MeasureTypedLookups(const BenchFolder& folder)
{
    const char* name = "ProfileFile load + 1,000 typed lookups, 300 lines vs GetPrivateProfileStringA";
    const SettingsFixture fixture(300);
    const std::string path = folder.File("settings300.ini");
    if (!fixture.WriteTo(path)) {
        FigureRecord::PrintMissing(name, "fixture not written");
        return;
    }
    const Lookups lookups = fixture.SpreadLookups(kLookups);
    int wrong = 0;
    Samples ours;
    Samples platform;
    // The platform is slow; fewer rounds of it take as long as many of ours.
    for (int round = 0; round < 15; ++round) {
        Stopwatch clock;
        ProfilePtr profile(ProfileFile::Load(path.c_str()));
        wrong += LookUpWithProfile(profile.get(), lookups);
        profile.reset();
        ours.Add(clock.ElapsedMs());
        if (round % 5 == 0) {
            clock.Restart();
            wrong += LookUpWithPlatform(path, lookups);
            platform.Add(clock.ElapsedMs());
        }
    }
    if (wrong != 0) {
        FigureRecord::PrintMissing(name, "lookups gave wrong values");
        return;
    }
    FigureRecord::Print(name, ours.Median(), platform.Median(), "ms", "ratio<=0.01");
}

bool ReadBytes(const std::string& path, std::vector<char>* bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    const size_t got = std::fread(bytes->data(), 1, bytes->size(), file);
    std::fclose(file);
    return got == bytes->size();
}

void MeasureLargeLoad(const BenchFolder& folder)
{
    const char* name = "ProfileFile load of a 1 MB file vs reading its bytes";
    const double bytesPerLine = static_cast<double>(SettingsFixture(1000).Text().size()) / 1000.0;
    const SettingsFixture fixture(static_cast<int>(1048576.0 / bytesPerLine));
    const std::string path = folder.File("settings1mb.ini");
    if (!fixture.WriteTo(path)) {
        FigureRecord::PrintMissing(name, "fixture not written");
        return;
    }
    std::vector<char> bytes(fixture.Text().size());
    Samples ours;
    Samples reading;
    bool failed = false;
    for (int round = 0; round < 9; ++round) {
        Stopwatch clock;
        failed |= !ReadBytes(path, &bytes);
        reading.Add(clock.ElapsedMs());
        clock.Restart();
        ProfileFile* profile = ProfileFile::Load(path.c_str());
        ours.Add(clock.ElapsedMs());
        failed |= profile == nullptr;
        ProfileFile::Release(profile);
    }
    if (failed) {
        FigureRecord::PrintMissing(name, "file not read");
        return;
    }
    FigureRecord::Note("1 MB file: %u bytes in %u lines", static_cast<unsigned>(fixture.Text().size()),
                       static_cast<unsigned>(1048576.0 / bytesPerLine));
    FigureRecord::Print(name, ours.Median(), reading.Median(), "ms", "ratio<=3");
}

// Milliseconds for kLookups lookups of the file's last key; negative on failure.
double LastKeyLookups(const BenchFolder& folder, int lines, int rounds)
{
    const SettingsFixture fixture(lines);
    const std::string path = folder.File("settings" + std::to_string(lines) + ".ini");
    if (!fixture.WriteTo(path))
        return -1.0;
    ProfilePtr profile(ProfileFile::Load(path.c_str()));
    const Lookups lookups(kLookups, fixture.LastKey());
    Samples samples;
    for (int round = 0; round < rounds; ++round) {
        Stopwatch clock;
        if (LookUpWithProfile(profile.get(), lookups) != 0)
            return -1.0;
        samples.Add(clock.ElapsedMs());
    }
    return samples.Median();
}

void MeasureGrowth(const BenchFolder& folder)
{
    const double small = LastKeyLookups(folder, 1000, 7);
    const double medium = LastKeyLookups(folder, 10000, 3);
    const double large = LastKeyLookups(folder, 100000, 3);
    if (small <= 0.0 || medium < 0.0 || large < 0.0) {
        FigureRecord::PrintMissing("ProfileFile 1,000 lookups of the last key", "lookups failed");
        return;
    }
    FigureRecord::PrintValue("ProfileFile 1,000 last-key lookups, 1k lines", small, "ms", "-");
    // Linear growth: ten times the lines take at most ten times as long.
    FigureRecord::Print("ProfileFile 1,000 last-key lookups, 10k lines vs 1k", medium, small, "ms",
                        "ratio<=10");
    FigureRecord::Print("ProfileFile 1,000 last-key lookups, 100k lines vs 1k", large, small, "ms",
                        "ratio<=100");
}

}  // namespace

int main()
{
    const BenchFolder folder("profile");
    if (!folder.Ready()) {
        FigureRecord::PrintMissing("ProfileFile figures", "no work folder");
        return 1;
    }
    MeasureTypedLookups(folder);
    MeasureLargeLoad(folder);
    MeasureGrowth(folder);
    return 0;
}
