#include "SignalSender.h"

bool SignalSender::IsOwnThread(bool posted, DWORD sendFlags)
{
    return !posted && (sendFlags & (kSend | kNotify | kCallback)) == 0;
}

bool SignalSender::CurrentIsOwnThread(bool posted)
{
    if (posted)
        return false;
    // InSendMessageEx is missing on NT 4.0, so it is looked up.
    typedef DWORD(WINAPI * InSendMessageExFunction)(LPVOID);
    static const InSendMessageExFunction inSendMessageEx = reinterpret_cast<InSendMessageExFunction>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "InSendMessageEx"));
    if (inSendMessageEx && !IsOwnThread(false, inSendMessageEx(nullptr)))
        return false;
    // ReplyMessage answers on every system whether another thread sent the message,
    // whichever way; it also catches deliveries that InSendMessageEx reports as
    // not sent (seen under Wine for messages from another process).
    return !ReplyMessage(0);
}
