// profile_bench.exe: ProfileFile's speed. Typed lookups against the platform's
// profile functions, the load of a 1 MB file against reading its bytes, how
// lookups grow with the length of the file, a chain of references against a
// plain lookup, and the memory a loaded 1 MB file holds.
// profile_bench.exe --load-memory <file>: loads the file once and answers, as
// its exit code, the kilobytes of private memory the loaded profile holds.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "BenchFolder.h"
#include "WatchedProcess.h"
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
    for (int round = 0; round < 25; ++round) {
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
    FigureRecord::Print(name, ours, platform, "ms", "ratio<=0.005");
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

// Private memory of a profile that holds the 1 MB file, against the file's size.
// Each reading is a fresh process of this program, so memory that an earlier
// load left in the heap does not hide this one's.
void MeasureLoadedMemory(const std::string& path, size_t fileBytes)
{
    const char* name = "ProfileFile private memory of a loaded 1 MB file vs its size";
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    Samples kilobytes;
    for (int round = 0; round < 5; ++round) {
        WatchedProcess child;
        if (!child.Start(self, "--load-memory \"" + path + "\"") || !child.WaitEnd(60000))
            break;
        DWORD code = 0;
        if (!child.ExitCode(&code) || code == 0 || code == STILL_ACTIVE)
            break;
        kilobytes.Add(static_cast<double>(code));
    }
    if (kilobytes.Count() < 5) {
        FigureRecord::PrintMissing(name, "no reading from the loading process");
        return;
    }
    FigureRecord::Print(name, kilobytes.Scaled(1.0 / 1024.0), static_cast<double>(fileBytes) / 1048576.0,
                        "MB", "ratio<=3");
}

// The child's side of MeasureLoadedMemory: kilobytes as the exit code, 0 on failure.
int LoadMemory(const char* path)
{
    const double before = WatchedProcess::PrivateBytesOf(GetCurrentProcess());
    ProfilePtr profile(ProfileFile::Load(path));
    const double after = WatchedProcess::PrivateBytesOf(GetCurrentProcess());
    if (!profile || before < 0.0 || after < before)
        return 0;
    return static_cast<int>((after - before) / 1024.0) + 1;
}

bool ReadIntoFreshMemory(const std::string& path, size_t size)
{
    std::unique_ptr<char[]> fresh(new char[size]);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    const size_t got = std::fread(fresh.get(), 1, size, file);
    std::fclose(file);
    return got == size;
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
    Samples freshReading;
    bool failed = false;
    for (int round = 0; round < 9; ++round) {
        Stopwatch clock;
        failed |= !ReadBytes(path, &bytes);
        reading.Add(clock.ElapsedMs());
        // The same read into memory just allocated, as any loader must: the
        // first touch of each page costs the system a fault.
        clock.Restart();
        failed |= !ReadIntoFreshMemory(path, bytes.size());
        freshReading.Add(clock.ElapsedMs());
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
    FigureRecord::Print(name, ours, reading, "ms", "ratio<=4");
    FigureRecord::Print("ProfileFile load of a 1 MB file vs reading its bytes into fresh memory", ours, freshReading,
                        "ms", "ratio<=4");
    MeasureLoadedMemory(path, fixture.Text().size());
}

// kLookups lookups of the file's last key, one sample per round; empty on failure.
Samples LastKeyLookups(const BenchFolder& folder, int lines, int rounds)
{
    const SettingsFixture fixture(lines);
    const std::string path = folder.File("settings" + std::to_string(lines) + ".ini");
    Samples samples;
    if (!fixture.WriteTo(path))
        return samples;
    ProfilePtr profile(ProfileFile::Load(path.c_str()));
    const Lookups lookups(kLookups, fixture.LastKey());
    for (int round = 0; round < rounds; ++round) {
        Stopwatch clock;
        if (LookUpWithProfile(profile.get(), lookups) != 0)
            return Samples();
        samples.Add(clock.ElapsedMs());
    }
    return samples;
}

void MeasureGrowth(const BenchFolder& folder)
{
    const Samples small = LastKeyLookups(folder, 1000, 7);
    const Samples medium = LastKeyLookups(folder, 10000, 5);
    const Samples large = LastKeyLookups(folder, 100000, 5);
    if (small.Empty() || small.Median() <= 0.0 || medium.Empty() || large.Empty()) {
        FigureRecord::PrintMissing("ProfileFile 1,000 lookups of the last key", "lookups failed");
        return;
    }
    FigureRecord::PrintValue("ProfileFile 1,000 last-key lookups, 1k lines", small, "ms", "-");
    // A lookup goes through the section index: its cost does not grow with the file.
    FigureRecord::Print("ProfileFile 1,000 last-key lookups, 10k lines vs 1k", medium, small, "ms",
                        "ratio<=2");
    FigureRecord::Print("ProfileFile 1,000 last-key lookups, 100k lines vs 1k", large, small, "ms",
                        "ratio<=2");
}

// One read through a chain of 1,000 references against one plain read of the
// same file: each step of the chain is one lookup, so the chain costs about a
// thousand plain reads, and a trail that grew dearer with its length would show.
void MeasureReferenceChain(const BenchFolder& folder)
{
    const char* name = "ProfileFile read through 1,000 references vs one plain read (per read)";
    const int kChain = 1000;
    std::string text = "[Chain]\r\n";
    for (int step = 0; step < kChain; ++step)
        text += "Step" + std::to_string(step) + " = %Chain:Step" + std::to_string(step + 1) + "\r\n";
    text += "Step" + std::to_string(kChain) + " = 4711\r\n";
    const std::string path = folder.File("chain.ini");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr)
        std::fclose(file);
    ProfilePtr profile(written ? ProfileFile::Load(path.c_str()) : nullptr);
    const std::string last = "Step" + std::to_string(kChain);
    const int kReads = 100;
    Samples chain;
    Samples plain;
    int wrong = 0;
    for (int round = 0; round < 7; ++round) {
        Stopwatch clock;
        for (int read = 0; read < kReads; ++read) {
            int number = 0;
            wrong += ProfileFile::GetValue(profile.get(), "Chain", "Step0", &number, sizeof number, "%d") != 1 ||
                     number != 4711;
        }
        chain.Add(clock.ElapsedMs() * 1000.0 / kReads);
        clock.Restart();
        for (int read = 0; read < kReads; ++read) {
            int number = 0;
            wrong += ProfileFile::GetValue(profile.get(), "Chain", last.c_str(), &number, sizeof number, "%d") != 1 ||
                     number != 4711;
        }
        plain.Add(clock.ElapsedMs() * 1000.0 / kReads);
    }
    if (!profile || wrong != 0) {
        FigureRecord::PrintMissing(name, "the chain did not read its value");
        return;
    }
    FigureRecord::Print(name, chain, plain, "us", "ratio<=2000");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load-memory") == 0)
        return LoadMemory(argv[2]);
    const BenchFolder folder("profile");
    if (!folder.Ready()) {
        FigureRecord::PrintMissing("ProfileFile figures", "no work folder");
        return 1;
    }
    MeasureTypedLookups(folder);
    MeasureLargeLoad(folder);
    MeasureGrowth(folder);
    MeasureReferenceChain(folder);
    return 0;
}
