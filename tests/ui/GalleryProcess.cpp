/*
 * Runs the gallery as a child process, finds its dialog and gives tests screen coordinates,
 * messages and waits to work with. The constructor does the waiting: it goes on until the dialog
 * stands at the fixed place, its far corner is painted and the picture holds still, so a test can
 * read pixels at once. If the start or the search fails, dialog_ stays null, so tests check Ready
 * before they use the rest. Positions are asked from the live window, except the control
 * rectangles, which are taken once.
 */
#include "GalleryProcess.h"
#include "GalleryMessages.h"
#include "MouseInput.h"
#include "ScreenImage.h"
#include "WindowProbe.h"

GalleryProcess::GalleryProcess(const std::string& arguments, const std::string& program) : dialog_(nullptr)
{
    // The mouse waits away from the gallery, so nothing starts out hovered.
    MouseInput::MoveTo(MouseInput::ParkingPoint());
    // "/picture:none" becomes "/picture:none /at:120,80".
    std::string line = arguments + " /at:" + std::to_string(kLeft) + "," + std::to_string(kTop);
    if (!process_.Start(program, line)) return;
    HWND found = nullptr;
    const DWORD id = process_.Id();
    // Being visible is not enough: the control rectangles recorded below are screen coordinates,
    // so the dialog must already be at kLeft.
    if (!WindowProbe::WaitUntil([&] {
            found = WindowProbe::FindTopLevel(id);
            RECT window = {};
            return found && IsWindowVisible(found) && GetWindowRect(found, &window) && window.left == kLeft;
        })) {
        return;
    }
    dialog_ = found;
    for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect = {};
        if (IsWindowVisible(child) && GetWindowRect(child, &rect)) controls_.push_back(rect);
    }
    // Painted once the far corner shows something other than the empty screen.
    RECT client = Client();
    WindowProbe::WaitUntil([&] {
        return ScreenImage::Pixel(client.right - 3, client.bottom - 3) != RGB(0, 0, 0);
    });
    WaitUntilSettled();
}

GalleryProcess::~GalleryProcess()
{
    // Posted, not sent, so a gallery that hangs cannot block here; it gets five seconds to close
    // before it is killed.
    if (dialog_ && IsWindow(dialog_)) PostMessageA(dialog_, WM_CLOSE, 0, 0);
    if (!process_.Wait(5000)) process_.Kill();
}

RECT GalleryProcess::Client() const
{
    RECT client = {};
    GetClientRect(dialog_, &client);
    // The rectangle is passed as two points, so both corners are converted.
    MapWindowPoints(dialog_, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

RECT GalleryProcess::ItemRect(int id) const
{
    RECT rect = {};
    GetWindowRect(Item(id), &rect);
    return rect;
}

bool GalleryProcess::OnControl(POINT point) const
{
    for (const RECT& rect : controls_) {
        if (PtInRect(&rect, point)) return true;
    }
    return false;
}

LRESULT GalleryProcess::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(dialog_, message, wParam, lParam, SMTO_NORMAL, 5000, &result);
    return static_cast<LRESULT>(result);
}

DWORD GalleryProcess::ShownCursor() const
{
    DWORD description = 0;
    WindowProbe::WaitUntil([&] {
        description = static_cast<DWORD>(Send(GalleryMessages::kDescribeCursor));
        return (description & GalleryMessages::kCursorShown) != 0;
    }, 3000);
    return description;
}

void GalleryProcess::WaitUntilSettled() const
{
    // A round trip through the gallery's queue, then two equal pictures in a row.
    Send(WM_NULL);
    RECT window = {};
    GetWindowRect(dialog_, &window);
    ScreenImage previous(window);
    WindowProbe::WaitUntil([&] {
        Sleep(80);
        ScreenImage current(window);
        bool same = current.SameAs(previous);
        // Each picture is compared with the one 80 ms before it, not with the first.
        previous = std::move(current);
        return same;
    });
}

std::string GalleryProcess::BinFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    // The + 1 keeps the trailing backslash, so a file name can be appended directly.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string GalleryProcess::DefaultProgram() { return BinFolder() + "look_gallery.exe"; }
