/*
 * Sends the request synchronously and marks its rectangle in a per-thread pointer, which the
 * receiver compares with the lParam before using it.
 */
#include "BackgroundRequest.h"

namespace {

// The request this thread is sending, if any.
thread_local const RECT* outstanding = nullptr;

}  // namespace

bool BackgroundRequest::Send(HWND control, const RECT& screenRect)
{
    const HWND parent = GetParent(control);
    if (parent == nullptr) return false;
    // Restored after the send, so a request nested inside another leaves the outer one valid.
    const RECT* const outer = outstanding;
    outstanding = &screenRect;
    const bool painted = SendMessageA(parent, kMessage, 0, reinterpret_cast<LPARAM>(&screenRect)) == TRUE;
    outstanding = outer;
    return painted;
}

const RECT* BackgroundRequest::OwnRequest(LPARAM lParam)
{
    if (outstanding == nullptr || reinterpret_cast<LPARAM>(outstanding) != lParam) return nullptr;
    return outstanding;
}
