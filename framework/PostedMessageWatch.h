#pragma once
#include <windows.h>
#include "FrameworkApi.h"

// Tells a window whether the message it is handling was posted (taken from the
// thread's queue) or sent. A per-thread WH_GETMESSAGE hook sees every message that
// any loop removes from the queue, the system's own modal loops (menus, moving and
// sizing, message boxes) included, so the answer holds in every loop.
// The hook lives while at least one watch object of the thread does.
class FW_API PostedMessageWatch {
public:
    PostedMessageWatch();
    ~PostedMessageWatch();
    PostedMessageWatch(const PostedMessageWatch&) = delete;
    PostedMessageWatch& operator=(const PostedMessageWatch&) = delete;

    // True when this message is the one last removed from the queue and not yet
    // handled; the record is then used up, so a later send with the same values
    // counts as sent.
    static bool TakeRetrieved(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK GetMessageHook(int code, WPARAM removal, LPARAM message);
};
