// save_bench.exe: what the crash safety of a settings save costs. ProfileFile's
// save (a new file beside the old one, flushed to the disk, then put in the
// old one's place) against the plain write that empties the file and writes
// its lines in text mode (fopen "wt", fputs, fclose), on the same file and
// the same bytes, measured in turns in the same run.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "BenchFolder.h"
#include "FigureRecord.h"
#include "ProfileFile.h"
#include "Samples.h"
#include "SettingsFixture.h"
#include "Stopwatch.h"

namespace {

const int kSavesPerSample = 20;
const int kSamples = 9;

// The file's lines as the plain write puts them: "\n" ends, which text mode
// writes as CR LF.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start) + "\n");
        start = end + 2;
    }
    return lines;
}

bool PlainWrite(const std::string& path, const std::vector<std::string>& lines)
{
    std::FILE* file = std::fopen(path.c_str(), "wt");
    if (!file) return false;
    for (const std::string& line : lines) std::fputs(line.c_str(), file);
    return std::fclose(file) == 0;
}

bool SameBytes(const std::string& path, const std::string& expected)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string bytes;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes == expected;
}

void MeasureSave(const BenchFolder& folder, int lines)
{
    const std::string name = "settings save, " + std::to_string(lines) +
                             " lines: crash-safe ProfileFile::Save vs plain fopen \"wt\" write";
    const SettingsFixture fixture(lines);
    const std::string ours = folder.File("saved" + std::to_string(lines) + ".ini");
    const std::string plain = folder.File("plain" + std::to_string(lines) + ".ini");
    if (!fixture.WriteTo(ours)) {
        FigureRecord::PrintMissing(name.c_str(), "fixture not written");
        return;
    }
    ProfilePtr profile(ProfileFile::Load(ours.c_str()));
    const std::vector<std::string> plainLines = LinesOf(fixture.Text());
    Samples saves;
    Samples writes;
    bool failed = !profile;
    for (int sample = 0; sample < kSamples && !failed; ++sample) {
        Stopwatch clock;
        for (int save = 0; save < kSavesPerSample; ++save) failed |= ProfileFile::Save(profile.get()) != 0;
        saves.Add(clock.ElapsedMs() / kSavesPerSample);
        clock.Restart();
        for (int save = 0; save < kSavesPerSample; ++save) failed |= !PlainWrite(plain, plainLines);
        writes.Add(clock.ElapsedMs() / kSavesPerSample);
    }
    // Both must have written the file's bytes, or the figure compares nothing.
    if (failed || !SameBytes(ours, fixture.Text()) || !SameBytes(plain, fixture.Text())) {
        FigureRecord::PrintMissing(name.c_str(), "a save failed or wrote other bytes");
        return;
    }
    FigureRecord::Print(name.c_str(), saves, writes, "ms", "-");
}

}  // namespace

int main()
{
    const BenchFolder folder("save");
    if (!folder.Ready()) {
        FigureRecord::PrintMissing("settings save figures", "no work folder");
        return 1;
    }
    // The console's own file is about 60 lines; a large one shows the share of the bytes.
    MeasureSave(folder, 60);
    MeasureSave(folder, 3000);
    FigureRecord::Note("settings save: the crash-safe save flushes its new file to the disk before it takes "
                       "the old one's place; the plain write leaves its bytes to the system's cache");
    return 0;
}
