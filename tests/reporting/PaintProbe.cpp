// Loaded into a program's own thread by a WH_CALLWNDPROCRET hook: for every
// background request its dialogs answer, appends a line "<answer> <left> <top>
// <right> <bottom>" (the requested screen rectangle) to paint-report.txt beside
// the program. The request's number is the one the skinned controls send.
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const UINT kBackgroundRequest = WM_USER + 0x2A4;

std::string ReportPath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    char* slash = strrchr(path, '\\');
    if (slash) slash[1] = '\0';
    return std::string(path) + "paint-report.txt";
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK PaintProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    // Only requests the dialog answered, whose rectangle it has read itself.
    if (code == HC_ACTION && message && message->message == kBackgroundRequest && message->lResult == TRUE) {
        const RECT* rect = reinterpret_cast<const RECT*>(message->lParam);
        FILE* report = fopen(ReportPath().c_str(), "ab");
        if (report) {
            fprintf(report, "%ld %ld %ld %ld\n", rect->left, rect->top, rect->right, rect->bottom);
            fclose(report);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
