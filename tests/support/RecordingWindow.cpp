/*
 * Creates a one-pixel popup that is never shown and whose window procedure stores the wParam of
 * the chosen message in received_. The object's address travels through CreateWindowExA into the
 * window's user data, where Procedure finds it again.
 */
#include "RecordingWindow.h"

namespace {
const char kClassName[] = "HaldrexTestRecordingWindow";
}  // namespace

RecordingWindow::RecordingWindow(UINT message) : message_(message), window_(nullptr)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // fails harmlessly once the class exists
    window_ = CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, windowClass.hInstance, this);
}

RecordingWindow::~RecordingWindow()
{
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK RecordingWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE find no object yet and get the default handling, as
    // does WM_NCCREATE itself, whose answer lets the creation go on.
    if (self != nullptr && message == self->message_) {
        self->received_.push_back(wParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
