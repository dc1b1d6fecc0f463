// Where the long run finds growth, this tells which step of a round causes it:
// each step alone, many times over, with the console's private memory and
// objects read before and after (after a warm-up of the same step). It is not
// part of the run; start it by hand:
//
//   soak_tests --gtest_filter=SoakSteps.* --rounds=N   (N times each step)
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <HaldrexPlugin.h>
#include <ScratchFolder.h>
#include "ProcessCounters.h"
#include "SoakCodes.h"
#include "SoakDay.h"

// The number of measured calls per step. It must not be 0, because the growth is divided by it,
// and below 4 the warm-up of a quarter comes to no calls.
int SoakRounds();

namespace {

using namespace ProcessCounters;

}  // namespace

TEST(SoakSteps, EachStepAloneWithWhatItLeavesInTheConsole)
{
    SoakDay day;
    ASSERT_EQ("", day.Start());
    Process console(day.ConsoleId(), "tolvane.exe");
    // Without a Linux process id the private dirty memory cannot be read, so the test stops here
    // on Windows itself, and also when more than one process matches.
    ASSERT_NE(0, console.LinuxId());
    struct Step {
        const char* name;
        std::function<std::string(int)> run;
    };
    // Each step returns "" on success, and anything else ends the whole test. The order matters
    // where one step leaves the console in a state that a later one needs.
    const Step steps[] = {
        // The first minutes after the start grow anyway: a step that is measured then is measured again later.
        {"signals through the callback", [&](int r) { return day.PlayInConsole(r, SoakCodes::PartSignals); }},
        {"tab", [&](int r) { return day.PlayInConsole(r, SoakCodes::PartTab); }},
        {"a page shown and hidden", [&](int r) {
             const std::string name = std::string("soak_") + static_cast<char>('a' + r % SoakCodes::kPages) + ".dll";
             HWND page = FindWindowExA(day.MainWindow(), nullptr, nullptr, name.c_str());
             // The page is switched to the opposite state and back, so the console's own idea of
             // which tab is selected stays true for the next step.
             const bool shown = IsWindowVisible(page) != FALSE;
             ShowWindow(page, shown ? SW_HIDE : SW_SHOW);
             // Paints what the first change uncovered, before the second change covers it again.
             UpdateWindow(day.MainWindow());
             ShowWindow(page, shown ? SW_SHOW : SW_HIDE);
             DWORD_PTR ignored = 0;
             // Waits until the console's thread answers, so that the calls cannot pile up in front
             // of it and be measured later.
             SendMessageTimeoutA(day.MainWindow(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
             return "";
         }},
        {"tab again", [&](int r) { return day.PlayInConsole(r, SoakCodes::PartTab); }},
        {"the selected tab again", [&](int r) { return day.PlayInConsole(SoakCodes::kPages * r, SoakCodes::PartTab); }},
        {"tab buttons repainted", [&](int) {
             for (int i = 0; i < SoakCodes::kPages; ++i) {
                 RedrawWindow(GetDlgItem(day.MainWindow(), SoakCodes::kFirstTab + i), nullptr, nullptr,
                              RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
             }
             DWORD_PTR ignored = 0;
             SendMessageTimeoutA(day.MainWindow(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
             return "";
         }},
        {"help pages", [&](int r) { return day.PlayInConsole(2 * r, SoakCodes::PartHelp); }},
        {"signal from another process", [&](int r) {
             // With no parts set the plug-in does nothing and answers 1, which leaves the cost of
             // the signal and its relay alone.
             return day.Signal(SoakCodes::kRound, SoakCodes::RoundData(r, 0)) == 1 ? "" : "no answer";
         }},
        {"11 from another process", [&](int r) { return day.Signal(ConsoleSignal::FirstAnswer11, r) == 0 ? "" : "answered"; }},
        {"27 from another process", [&](int r) { day.Signal(ConsoleSignal::Broadcast27, r); return ""; }},
        {"10 from another process", [&](int) {
             // Closing the popups also turns the tray menu off. The second signal must follow, or
             // the tray menu step further down would find no menu.
             day.Signal(ConsoleSignal::ClosePopupsOrTrayMenu, ConsoleSignal::kClosePopups);
             day.Signal(ConsoleSignal::ClosePopupsOrTrayMenu, ConsoleSignal::kTrayMenuOn);
             return "";
         }},
        {"signals through the callback", [&](int r) { return day.PlayInConsole(r, SoakCodes::PartSignals); }},
        {"tray menu", [&](int r) { return day.OpenAndCloseTrayMenu(r); }},
        {"news", [&](int r) { return day.ShowAndCloseNews(r); }},
    };
    const int times = SoakRounds();
    // Runs on through all steps and warm-ups without starting again, so the news step gives
    // news.txt a new time on every call.
    int round = 0;
    for (const Step& step : steps) {
        // With N = 100 these are 25 calls that are not measured; they let caches and first-use
        // allocations settle before the first reading.
        for (int i = 0; i < times / 4; ++i) ASSERT_EQ("", step.run(++round)) << step.name;
        const Reading before = console.Read();
        for (int i = 0; i < times; ++i) ASSERT_EQ("", step.run(++round)) << step.name;
        const Reading after = console.Read();
        // Growth is only printed, not judged. The bytes are a whole-number division: 8 KB over
        // 1000 calls is 8192 / 1000 = 8. A counter that could not be read is -1 both times and
        // prints as +0.
        printf("%-30s x%d: dirty %+lld KB (%lld bytes each), working set %+lld KB, handles %+lld, GDI %+lld, "
               "windows %+lld\n",
               step.name, times, after.value[LinuxPrivateDirty] - before.value[LinuxPrivateDirty],
               (after.value[LinuxPrivateDirty] - before.value[LinuxPrivateDirty]) * 1024 / times,
               after.value[WorkingSet] - before.value[WorkingSet], after.value[HandleTable] - before.value[HandleTable],
               after.value[GdiTable] - before.value[GdiTable], after.value[Windows] - before.value[Windows]);
        // Shows the line while the next step runs, and keeps it if that step ends the test
        // program.
        fflush(stdout);
    }
}

// What a tab change did to its two tab buttons' icons before the tabs kept their
// icons loaded, here in this process with the console's own icon resources: each
// call alone, many times over. In the console the reloads grew its memory by
// about 540 bytes a change under Wine; none of these calls grows this process.
TEST(SoakSteps, IconCallsInThisProcess)
{
    HMODULE console = LoadLibraryExA((ScratchFolder::BuildFolder() + "tolvane.exe").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, console);
    const int kTabIcon = 2800;
    // Loaded without LR_SHARED, so this process owns it and must destroy it. The calls that take
    // an icon apart all use this one.
    HICON kept = static_cast<HICON>(LoadImageA(console, MAKEINTRESOURCEA(kTabIcon), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(nullptr, kept);
    struct Call {
        const char* name;
        std::function<void()> run;
    };
    // The console loads its icons from a module that is mapped as a program, whose
    // file name an icon remembers; a data-file mapping has no name. The copy with a
    // long name shows whether what stays behind grows with the name.
    ScratchFolder scratch("soak-icons");
    // The file name alone is 124 characters, so the folder's path may have at most 134 for the
    // whole to fit in MAX_PATH.
    const std::string longName = scratch.File(std::string(120, 'n') + ".exe");
    ASSERT_TRUE(CopyFileA((ScratchFolder::BuildFolder() + "tolvane.exe").c_str(), longName.c_str(), FALSE));
    // Maps the program as an image, which gives it a module file name, but neither loads its
    // imports nor runs its code.
    HMODULE mapped = LoadLibraryExA((ScratchFolder::BuildFolder() + "tolvane.exe").c_str(), nullptr,
                                    DONT_RESOLVE_DLL_REFERENCES);
    HMODULE mappedLong = LoadLibraryExA(longName.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, mapped);
    ASSERT_NE(nullptr, mappedLong);
    char mappedName[MAX_PATH] = "";
    char mappedLongName[MAX_PATH] = "";
    GetModuleFileNameA(mapped, mappedName, MAX_PATH);
    GetModuleFileNameA(mappedLong, mappedLongName, MAX_PATH);
    printf("program mappings: %u and %u characters of file name\n", static_cast<unsigned>(strlen(mappedName)),
           static_cast<unsigned>(strlen(mappedLongName)));
    // Every call frees all it creates, so memory that stays behind was kept by the system's
    // functions and not by the test.
    const Call calls[] = {
        {"LoadImage and DestroyIcon", [&] {
             // Size 0 without LR_DEFAULTSIZE takes the resource's own size, and without LR_SHARED
             // each load makes a new icon for DestroyIcon to free.
             DestroyIcon(static_cast<HICON>(LoadImageA(console, MAKEINTRESOURCEA(kTabIcon), IMAGE_ICON, 0, 0, 0)));
         }},
        {"the same from a program mapping", [&] {
             DestroyIcon(static_cast<HICON>(LoadImageA(mapped, MAKEINTRESOURCEA(kTabIcon), IMAGE_ICON, 0, 0, 0)));
         }},
        {"the same, long file name", [&] {
             DestroyIcon(static_cast<HICON>(LoadImageA(mappedLong, MAKEINTRESOURCEA(kTabIcon), IMAGE_ICON, 0, 0, 0)));
         }},
        {"the same, drawn once before it is freed", [&] {
             HICON icon = static_cast<HICON>(LoadImageA(mapped, MAKEINTRESOURCEA(kTabIcon), IMAGE_ICON, 0, 0, 0));
             HDC screen = GetDC(nullptr);
             HDC dc = CreateCompatibleDC(screen);
             // Made from the screen's DC, because a fresh memory DC holds a monochrome bitmap and
             // would give another of that kind.
             HBITMAP bitmap = CreateCompatibleBitmap(screen, 48, 48);
             ReleaseDC(nullptr, screen);
             HGDIOBJ old = SelectObject(dc, bitmap);
             DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 8, 8, 0, 0, DST_ICON);
             // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
             // first.
             SelectObject(dc, old);
             DeleteObject(bitmap);
             DeleteDC(dc);
             DestroyIcon(icon);
         }},
        {"GetIconInfo and its bitmaps deleted", [&] {
             ICONINFO info = {};
             GetIconInfo(kept, &info);
             // GetIconInfo creates both bitmaps anew for the caller, so each call would leave two
             // behind without these deletes.
             DeleteObject(info.hbmColor);
             DeleteObject(info.hbmMask);
         }},
        {"CreateIconIndirect and DestroyIcon", [&] {
             ICONINFO info = {};
             GetIconInfo(kept, &info);
             // The new icon gets its own copies of the bitmaps, so the ones in info still have to
             // be deleted.
             DestroyIcon(CreateIconIndirect(&info));
             DeleteObject(info.hbmColor);
             DeleteObject(info.hbmMask);
         }},
        {"a gray copy through GetDIBits and SetDIBits", [&] {
             ICONINFO info = {};
             GetIconInfo(kept, &info);
             BITMAP description = {};
             GetObjectA(info.hbmColor, sizeof(description), &description);
             HBITMAP gray = CreateBitmap(description.bmWidth, description.bmHeight, description.bmPlanes,
                                         description.bmBitsPixel, nullptr);
             BITMAPINFO layout = {};
             layout.bmiHeader.biSize = sizeof(layout.bmiHeader);
             layout.bmiHeader.biWidth = description.bmWidth;
             layout.bmiHeader.biHeight = description.bmHeight;
             layout.bmiHeader.biPlanes = 1;
             // At 32 bits a pixel is exactly one DWORD and rows need no padding, so width * height
             // elements are enough: 32 by 32 takes 1024.
             layout.bmiHeader.biBitCount = 32;
             std::vector<DWORD> pixels(static_cast<size_t>(description.bmWidth) * description.bmHeight);
             HDC dc = CreateCompatibleDC(nullptr);
             GetDIBits(dc, info.hbmColor, 0, description.bmHeight, pixels.data(), &layout, DIB_RGB_COLORS);
             // The pixels go back unchanged, read and written with the same layout, so the row
             // order does not matter.
             SetDIBits(dc, gray, 0, description.bmHeight, pixels.data(), &layout, DIB_RGB_COLORS);
             DeleteDC(dc);
             ICONINFO grayInfo = {TRUE, info.xHotspot, info.yHotspot, info.hbmMask, gray};
             DestroyIcon(CreateIconIndirect(&grayInfo));
             DeleteObject(gray);
             DeleteObject(info.hbmColor);
             DeleteObject(info.hbmMask);
         }},
    };
    // These calls are much cheaper than a step in the console, so there are 20 times as many: N =
    // 100 gives 2000 measured calls after 500 for warm-up. Memory grows by whole pages, and a
    // small loss per call shows only over many calls.
    const int times = 20 * SoakRounds();
    for (const Call& call : calls) {
        for (int i = 0; i < times / 4; ++i) call.run();
        const long long before = OwnPrivateDirtyKb();
        for (int i = 0; i < times; ++i) call.run();
        const long long grew = OwnPrivateDirtyKb() - before;
        printf("%-36s x%d: dirty %+lld KB (%lld bytes each)\n", call.name, times, grew, grew * 1024 / times);
    }
    DestroyIcon(kept);
    // Unmapped before scratch goes out of scope, because Windows does not delete a file that is
    // still mapped as a program.
    FreeLibrary(mappedLong);
    FreeLibrary(mapped);
    FreeLibrary(console);
}

