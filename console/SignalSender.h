#pragma once
#include <windows.h>

// Tells whether the WM_CONSOLE_SIGNAL being handled was sent by the console's own
// thread. Codes whose data word is an address are served only then: a message
// posted in any loop, or delivered by another thread or process in any way
// (SendMessage, SendNotifyMessage, SendMessageCallback), could name any address.
class SignalSender {
public:
    // The documented answers of InSendMessageEx.
    enum SendFlags : DWORD { kNoSend = 0, kSend = 1, kNotify = 2, kCallback = 4, kReplied = 8 };

    // The decision: own thread only for a message neither posted nor delivered
    // by another thread.
    static bool IsOwnThread(bool posted, DWORD sendFlags);

    // The decision for the message being handled. Where another thread sent it,
    // that sender is answered 0 at once: a signal that needs this test is refused then.
    static bool CurrentIsOwnThread(bool posted);
};
