#include "SoakDay.h"
#include <cstdio>
#include <HaldrexPlugin.h>
#include <WindowProbe.h>
#include "SoakCodes.h"

namespace {

const int kHelpCounter = 2186;
// Goes out as the timer id of a WM_TIMER message, so the popup checks at once and the round need
// not wait for its timer.
const UINT_PTR kNewsRecheck = 1;
const int kCountryBox = 1002;
const int kCountries = 237;
const char kNewsTitle[] = "Haldrex News";

// Section 100 of three pages, 200 of two.
const char kHelpIni[] =
    "[Pages]\r\n100=3\r\n200=2\r\n"
    "[Section_Name]\r\n100=Scanner\r\n200=Updates\r\n"
    "[Scanner]\r\n101=\"One\"\r\n111=\"Text one\"\r\n102=\"Two\"\r\n112=\"Text two\"\r\n"
    "103=\"Three\"\r\n113=\"Text three\"\r\n"
    "[Updates]\r\n201=\"First\"\r\n211=\"Line\\nand line\"\r\n202=\"Second\"\r\n212=\"More\"\r\n";

const char kNews[] = "[Header]\r\nText=News of the day\r\n[Body]\r\nText=Something happened.\r\n";

// A 24-bit picture of the news popup's size, one colour.
std::string Picture()
{
    // A bitmap row must fill a multiple of 4 bytes. 128 * 3 = 384 does, so no padding is written;
    // another width may need some.
    const int width = 128, height = 164, row = width * 3;
    std::string bmp = "BM";
    // Appends the low bytes first, as the format wants: put(54, 4) gives 36 00 00 00.
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // The size of the whole file: 54 + 384 * 164 = 63030 bytes. The pixels start at 54, after a
    // file header of 14 bytes and an info header of 40.
    put(54 + row * height, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    bmp.append(static_cast<size_t>(row) * height, '\x60');
    return bmp;
}

// news.txt's modification time moves on by a second each round, which is what
// makes the popup see a new item.
bool SetNewsTime(const std::string& path, int round)
{
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // A FILETIME counts 100 ns ticks from 1601, and 11644473600 is the seconds from there to 1970.
    // Round 4 gives 13344473604 seconds, times 10000000. The same round gives the same time again,
    // so a new item needs a new number.
    const ULONGLONG ticks = (1700000000ULL + 11644473600ULL + static_cast<ULONGLONG>(round)) * 10000000ULL;
    FILETIME when = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const bool set = SetFileTime(file, nullptr, nullptr, &when) != FALSE;
    CloseHandle(file);
    return set;
}

// Index 0 gives soak_a.dll. The plug-in passes its own lower-case file name to its page, and
// PlayInConsole finds the page by that text.
std::string PageName(int index) { return std::string("soak_") + static_cast<char>('a' + index) + ".dll"; }

BOOL CALLBACK ClearIfUnpainted(HWND child, LPARAM painted)
{
    // A hidden child is never painted.
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) *reinterpret_cast<bool*>(painted) = false;
    return TRUE;
}

// Whether a window and all its shown children have painted what was shown.
bool Painted(HWND window)
{
    bool painted = !GetUpdateRect(window, nullptr, FALSE);
    EnumChildWindows(window, ClearIfUnpainted, reinterpret_cast<LPARAM>(&painted));
    return painted;
}

}  // namespace

SoakDay::~SoakDay()
{
    // The id is still 0 when Start failed before it found the popup.
    if (!popupId_) return;
    HANDLE popup = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, popupId_);
    if (!popup) return;
    TerminateProcess(popup, 0);
    // TerminateProcess returns before the process is gone. The wait lets it end before install_,
    // which is destroyed after this body, goes away.
    WaitForSingleObject(popup, 10000);
    CloseHandle(popup);
}

std::string SoakDay::Start()
{
    std::string plugins;
    for (int i = 0; i < SoakCodes::kPages; ++i) {
        if (!install_.folder.CopyFromBuild("soak_plugin.dll", PageName(i))) return "no soak_plugin.dll";
        // Gives keys such as Plugin0000=soak_a.dll; the fixed zeros keep four digits only while
        // kPages is at most 10.
        plugins += "Plugin000" + std::to_string(i) + "=" + PageName(i) + "\r\n";
    }
    // The real news popup and ombrix, beside the console.
    if (!install_.folder.CopyFromBuild("pellow.exe") || !install_.folder.CopyFromBuild("ombrix.exe")) {
        return "no pellow.exe or ombrix.exe";
    }
    install_.WriteSettings("Product=\"Soak Console\"\r\n" + plugins);
    install_.folder.Write("help.ini", kHelpIni);
    install_.folder.Write("news.txt", kNews);
    install_.folder.Write("news.bmp", Picture());
    if (!install_.StartServices()) return "the service stand-in did not start";
    if (!install_.StartConsole()) return "the console did not start";
    main_ = install_.WaitForMainWindow();
    if (!main_) return "the console's main window did not show";
    tray_ = install_.TrayWindow();
    if (!tray_) return "no tray window";
    // The console starts the popup once it has painted; it waits hidden.
    WindowProbe::WaitUntil([&] {
        // #32770 is the system's dialog class. FindWindow also finds hidden windows, which this
        // one still is.
        popup_ = FindWindowA("#32770", kNewsTitle);
        DWORD_PTR ignored = 0;
        return popup_ && SendMessageTimeoutA(popup_, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
    });
    if (!popup_) return "the console did not start the news popup";
    // The console started the popup, so its process id can only be had from the window.
    GetWindowThreadProcessId(popup_, &popupId_);
    return "";
}

std::string SoakDay::Round(int round)
{
    struct Step {
        const char* name;
        std::string (SoakDay::*run)(int);
        int period;
    };
    static const Step steps[kSteps] = {
        {"console", &SoakDay::PlayInConsole, 1},
        {"news", &SoakDay::ShowAndCloseNews, kNewsPeriod},
        {"tray menu", &SoakDay::OpenAndCloseTrayMenu, kTrayPeriod},
        {"ombrix", &SoakDay::SaveOmbrix, kOmbrixPeriod},
    };
    // Round 100 plays console, news and ombrix, but not the tray menu, as 100 % 8 is 4; round 200
    // plays all four. A step that fails still has its time added.
    for (int i = 0; i < kSteps; ++i) {
        // Set before the period check, so that StepTimes can name a step that has not been due
        // yet.
        stepNames_[i] = steps[i].name;
        if (round % steps[i].period != 0) continue;
        LARGE_INTEGER before, after, frequency;
        QueryPerformanceCounter(&before);
        const std::string failed = (this->*steps[i].run)(round);
        QueryPerformanceCounter(&after);
        QueryPerformanceFrequency(&frequency);
        stepSeconds_[i] += static_cast<double>(after.QuadPart - before.QuadPart) / frequency.QuadPart;
        if (!failed.empty()) return std::string(steps[i].name) + ": " + failed;
    }
    return "";
}

std::string SoakDay::StepTimes() const
{
    std::string times;
    char line[64];
    for (int i = 0; i < kSteps; ++i) {
        snprintf(line, sizeof(line), "%s%s %.1f s", i ? ", " : "", stepNames_[i] ? stepNames_[i] : "?",
                 stepSeconds_[i]);
        times += line;
    }
    return times;
}

std::string SoakDay::PlayInConsole(int round) { return PlayInConsole(round, SoakCodes::AllParts); }

std::string SoakDay::PlayInConsole(int round, int parts)
{
    // One signal from this process; the plug-in it reaches does the rest from inside.
    if (Signal(SoakCodes::kRound, SoakCodes::RoundData(round, parts)) != 1) return "the plug-in did not play the round";
    // With single parts the tab or the help may not have been played, so there is nothing certain
    // to check.
    if (parts != SoakCodes::AllParts) return "";
    const int index = round % SoakCodes::kPages;
    HWND page = FindWindowExA(main_, nullptr, nullptr, PageName(index).c_str());
    if (!page || !IsWindowVisible(page)) return "tab " + std::to_string(index) + " did not show its page";
    // A window of another process gives the text it was last given, without a message.
    if (!SoakCodes::HelpRound(round)) return "";
    char counter[64] = "";
    GetWindowTextA(GetDlgItem(main_, kHelpCounter), counter, sizeof(counter));
    // Both sections open on page 1 and get next, next, previous. Of three pages that is 2, 3, 2;
    // of two pages the second next stays on page 2, so it ends on 1.
    const char* expected = SoakCodes::HelpSection(round) == 100 ? "page 2 / 3" : "page 1 / 2";
    if (std::string(counter) != expected) {
        return "the help panel shows \"" + std::string(counter) + "\", not \"" + expected + "\"";
    }
    return "";
}

std::string SoakDay::ShowAndCloseNews(int round)
{
    if (!SetNewsTime(install_.folder.File("news.txt"), round)) return "news.txt's time was not set";
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutA(popup_, WM_TIMER, kNewsRecheck, 0, SMTO_BLOCK, 10000, &ignored)) {
        return "the news popup did not check";
    }
    if (!IsWindowVisible(popup_)) return "the news popup did not show the item";
    // The popup paints only once its queue is empty, so a close sent at once would
    // often overtake the painting, and whether the item was ever drawn (and what
    // Wine keeps for each window that has drawn) would follow the machine's load.
    if (!WindowProbe::WaitUntil([&] { return Painted(popup_); })) return "the news popup did not paint the item";
    SendMessageTimeoutA(popup_, WM_COMMAND, IDCANCEL, 0, SMTO_BLOCK, 10000, &ignored);
    if (IsWindowVisible(popup_)) return "the news popup did not close";
    return "";
}

std::string SoakDay::OpenAndCloseTrayMenu(int)
{
    // Under Wine a late activation can cancel a menu at once: the click is given again.
    const DWORD console = ConsoleId();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Posted, because the menu runs its own message loop inside the click's handler: a sent
        // click would block here until the menu closed.
        PostMessageA(tray_, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_RBUTTONUP);
        HWND menu = nullptr;
        WindowProbe::WaitUntil(
            [&] {
                // #32768 is the system's class for menu windows; the process id keeps out menus of
                // other programs.
                menu = WindowProbe::FindTopLevel(console, "#32768");
                return menu && IsWindowVisible(menu);
            },
            4000);
        if (!menu || !IsWindowVisible(menu)) continue;
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        if (!WindowProbe::WaitUntil([&] { return !IsWindowVisible(menu); })) return "the tray menu did not close";
        // The menu's loop has ended once the console answers again.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        return "";
    }
    return "the tray menu did not open";
}

std::string SoakDay::SaveOmbrix(int round)
{
    ChildProcess ombrix;
    if (!ombrix.Start(install_.folder.File("ombrix.exe"), "")) return "ombrix did not start";
    HWND dialog = nullptr;
    WindowProbe::WaitUntil([&] {
        // The dialog counts as ready when its country box has entries, since a selection made
        // before that would fail.
        dialog = WindowProbe::FindTopLevel(ombrix.Id(), [](HWND window) {
            return IsWindowVisible(window) && GetDlgItem(window, kCountryBox) &&
                   SendMessageA(GetDlgItem(window, kCountryBox), CB_GETCOUNT, 0, 0) > 0;
        });
        return dialog != nullptr;
    });
    if (!dialog) return "ombrix did not open";
    // Moves on by one entry per scheduled run: round 300 gives 3, and round 23700 starts again at
    // 0.
    const int country = round / kOmbrixPeriod % kCountries;
    HWND box = GetDlgItem(dialog, kCountryBox);
    PostMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(country), 0);
    if (!WindowProbe::WaitUntil([&] { return SendMessageA(box, CB_GETCURSEL, 0, 0) == country; })) {
        return "ombrix did not take the country";
    }
    // Posted, so that this call does not depend on a dialog that is closing; the end of the
    // process is what shows that OK was handled.
    PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    if (!ombrix.Wait(10000)) return "ombrix did not end on OK";
    return "";
}
