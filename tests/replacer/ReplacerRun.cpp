/*
 * Starts one replacer process and judges it from outside, by the trace it writes to a file and by
 * its dialog window. Start comes first, then the waits; both of them call Watch at each poll, so
 * visibility is recorded only while a test waits. The line queries read the file anew at each call
 * and answer from what it holds at that moment.
 */
#include "ReplacerRun.h"
#include <fstream>
#include <sstream>
#include <WindowProbe.h>
#include "ReplacerInstall.h"

ReplacerRun::ReplacerRun(const ReplacerInstall& install)
    : exe_(install.Replacer()), outputFile_(install.NewTraceFile())
{
}

bool ReplacerRun::Start(const std::string& arguments)
{
    return child_.Start(exe_, arguments, outputFile_);
}

std::string ReplacerRun::Output() const
{
    std::ifstream file(outputFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

HWND ReplacerRun::Dialog() const
{
    // "#32770" is the window class of the standard Windows dialogs; the process id keeps out
    // dialogs of other programs.
    return WindowProbe::FindTopLevel(child_.Id(), "#32770");
}

namespace {

// Far longer than the moment between the platform's show and the erase.
const DWORD kSeenAfterMs = 100;

bool IsPrompt(HWND dialog)
{
    return dialog != nullptr && IsWindowVisible(dialog) && (GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

}  // namespace

void ReplacerRun::Watch()
{
    HWND dialog = Dialog();
    const bool visible = dialog != nullptr && IsWindowVisible(dialog);
    // The clock starts only on the change from hidden to visible; restarting it at each poll would
    // keep the limit out of reach. First seen at tick 1000, the dialog counts from 1100 on, and
    // hiding in between starts the count again. Once set, everVisible_ stays set.
    if (visible && !visible_)
        visibleSince_ = GetTickCount();
    visible_ = visible;
    if (visible && GetTickCount() - visibleSince_ >= kSeenAfterMs)
        everVisible_ = true;
}

bool ReplacerRun::WaitForEnd(DWORD timeout)
{
    return WindowProbe::WaitUntil(
        [this] {
            Watch();
            return !child_.Running();
        },
        timeout);
}

HWND ReplacerRun::WaitForPrompt(DWORD timeout)
{
    HWND prompt = nullptr;
    WindowProbe::WaitUntil(
        [&] {
            Watch();
            HWND dialog = Dialog();
            if (IsPrompt(dialog))
                prompt = dialog;
            // The end of the process also stops the wait, so a run without a prompt returns
            // nullptr early instead of using up the timeout.
            return prompt != nullptr || !child_.Running();
        },
        timeout);
    return prompt;
}

std::vector<std::string> ReplacerRun::Lines() const
{
    std::vector<std::string> lines;
    std::istringstream text(Output());
    std::string line;
    while (std::getline(text, line)) {
        // getline splits at LF only, so the CR of a CR LF pair would otherwise make exact
        // comparisons fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool ReplacerRun::HasLine(const std::string& line) const
{
    return CountLines(line) > 0;
}

size_t ReplacerRun::CountLines(const std::string& line) const
{
    size_t count = 0;
    for (const std::string& each : Lines()) {
        if (each == line)
            ++count;
    }
    return count;
}

int ReplacerRun::FindLine(const std::string& start) const
{
    const std::vector<std::string> lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line shorter than start compares unequal, and an empty start matches the first line.
        if (lines[i].compare(0, start.size(), start) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

std::string LowerAscii(std::string text)
{
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

}  // namespace

int ReplacerRun::FindLineAnyCase(const std::string& start) const
{
    const std::vector<std::string> lines = Lines();
    const std::string wanted = LowerAscii(start);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (LowerAscii(lines[i]).compare(0, wanted.size(), wanted) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool ReplacerRun::HasLineAnyCase(const std::string& line) const
{
    const std::string wanted = LowerAscii(line);
    for (const std::string& each : Lines()) {
        if (LowerAscii(each) == wanted)
            return true;
    }
    return false;
}
