#include "PopupProcess.h"
#include "NewsInstall.h"
#include "ScreenImage.h"
#include "WindowProbe.h"

const char PopupProcess::kTitle[] = "Haldrex News";

namespace {

std::string TitleOf(HWND window)
{
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    return title;
}

}  // namespace

PopupProcess::PopupProcess(const NewsInstall& install, const std::string& arguments, const std::string& title)
{
    if (!process_.Start(install.Program(), arguments)) return;
    const DWORD id = process_.Id();
    // Started and waiting in its message loop. A window that does not answer
    // belongs to an ended popup that Wine has not cleared yet, under an id it
    // may already have given again: the search goes on.
    WindowProbe::WaitUntil([&] {
        const HWND found = WindowProbe::FindTopLevel(id);
        if (!found || TitleOf(found) != title) return false;
        WaitForInputIdle(process_.Handle(), 10000);
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) return false;
        dialog_ = found;
        return true;
    });
}

// The next test's popup must not meet this one's window.
PopupProcess::~PopupProcess()
{
    const DWORD id = process_.Id();
    process_.Kill();
    WindowProbe::WaitUntil([&] { return WindowProbe::FindTopLevel(id) == nullptr; });
}

void PopupProcess::Check(UINT_PTR timer) const
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(dialog_, WM_TIMER, timer, 0, SMTO_NORMAL, 60000, &result);
}

bool PopupProcess::WaitVisible(DWORD timeout) const
{
    return WindowProbe::WaitUntil([&] { return Visible(); }, timeout);
}

void PopupProcess::WaitUntilSettled() const
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(dialog_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
    ScreenImage::WaitUntilStill(WindowRect());
}

RECT PopupProcess::WindowRect() const
{
    RECT rect = {};
    GetWindowRect(dialog_, &rect);
    return rect;
}

RECT PopupProcess::ItemRect(int id) const
{
    RECT rect = {};
    GetWindowRect(Item(id), &rect);
    return rect;
}

std::string PopupProcess::ItemText(int id) const
{
    std::string text(4096, '\0');
    DWORD_PTR length = 0;
    SendMessageTimeoutA(Item(id), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL, 10000,
                        &length);
    text.resize(length);
    return text;
}
