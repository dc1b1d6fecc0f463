#pragma once
#include <windows.h>

class CWnd;

// A message handler: a member of a window class taking the message's two
// parameters and answering its result.
using MessageHandler = LRESULT (CWnd::*)(WPARAM, LPARAM);

enum class MessageKind {
    Window,      // a window message, by number
    Registered,  // a registered window message, by the address of its number
    Command,     // WM_COMMAND with a control or menu id in [first, last]
    Reflected,   // a message a parent reflects back to the child control it concerns
};

struct MessageEntry {
    MessageKind kind;
    UINT first;
    UINT last;
    const UINT* registered;
    MessageHandler handler;
};

// One table per class; the walk goes from the most derived class to CWnd.
struct MessageMap {
    const MessageMap* base;
    const MessageEntry* entries;
    int count;
};

template <size_t N>
constexpr MessageMap MakeMessageMap(const MessageMap* base, const MessageEntry (&entries)[N])
{
    return MessageMap{base, entries, static_cast<int>(N)};
}

template <class T>
constexpr MessageEntry OnMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    return MessageEntry{MessageKind::Window, message, message, nullptr,
                        static_cast<MessageHandler>(handler)};
}

template <class T>
constexpr MessageEntry OnRegistered(const UINT* message, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    return MessageEntry{MessageKind::Registered, 0, 0, message, static_cast<MessageHandler>(handler)};
}

template <class T>
constexpr MessageEntry OnCommand(UINT id, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    return MessageEntry{MessageKind::Command, id, id, nullptr, static_cast<MessageHandler>(handler)};
}

template <class T>
constexpr MessageEntry OnCommandRange(UINT first, UINT last, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    return MessageEntry{MessageKind::Command, first, last, nullptr,
                        static_cast<MessageHandler>(handler)};
}

// A message such as WM_DRAWITEM or WM_CTLCOLORSTATIC that the parent hands back to
// the control it concerns, so the control's own class can answer it.
template <class T>
constexpr MessageEntry OnReflected(UINT first, UINT last, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    return MessageEntry{MessageKind::Reflected, first, last, nullptr,
                        static_cast<MessageHandler>(handler)};
}
