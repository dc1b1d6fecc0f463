/*
 * Tells whether the message being handled came from the thread's queue. While a watch lives, a
 * hook copies each message removed from the queue, and TakeRetrieved compares the handled message
 * with that copy. The state is per thread.
 */
#include "PostedMessageWatch.h"

namespace {

struct ThreadWatch {
    HHOOK hook = nullptr;
    int users = 0;
    MSG retrieved = {};
    bool pending = false;
};

thread_local ThreadWatch watch;

}  // namespace

PostedMessageWatch::PostedMessageWatch()
{
    // Nested watches, such as a modal dialog's inside the application loop, share one hook; the
    // last to go removes it.
    if (watch.users++ == 0)
        watch.hook = SetWindowsHookExA(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
}

PostedMessageWatch::~PostedMessageWatch()
{
    if (--watch.users == 0) {
        if (watch.hook)
            UnhookWindowsHookEx(watch.hook);
        watch.hook = nullptr;
        watch.pending = false;
    }
}

LRESULT CALLBACK PostedMessageWatch::GetMessageHook(int code, WPARAM removal, LPARAM message)
{
    // Only a removed message is dispatched; a peek that leaves it queued is not.
    if (code == HC_ACTION && removal == PM_REMOVE && message) {
        watch.retrieved = *reinterpret_cast<const MSG*>(message);
        watch.pending = true;
    }
    return CallNextHookEx(watch.hook, code, removal, message);
}

bool PostedMessageWatch::TakeRetrieved(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG& retrieved = watch.retrieved;
    if (!watch.pending || retrieved.hwnd != hwnd || retrieved.message != message || retrieved.wParam != wParam ||
        retrieved.lParam != lParam) {
        return false;
    }
    // A retrieval counts once, so an identical message sent during its handling is reported as
    // sent.
    watch.pending = false;
    return true;
}
