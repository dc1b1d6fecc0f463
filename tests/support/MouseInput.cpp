/*
 * Sends mouse events through SendInput and pauses after them so that the receiving program can
 * act. MoveTo and SendButton do the sending, and clicks and drags are sequences of the two.
 */
#include "MouseInput.h"

namespace MouseInput {

namespace {

void SendButton(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

}  // namespace

void MoveTo(POINT point)
{
    // Absolute coordinates run from 0 to 65535 over the primary screen.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Adding half the width rounds to the nearest unit: on a screen 1920 wide, x = 960 gives
    // 32768.
    input.mi.dx = static_cast<LONG>((point.x * 65536LL + width / 2) / width);
    input.mi.dy = static_cast<LONG>((point.y * 65536LL + height / 2) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    POINT now = {};
    // The scaling can land a pixel off, so the cursor is then set exactly.
    if (GetCursorPos(&now) && (now.x != point.x || now.y != point.y)) SetCursorPos(point.x, point.y);
    Sleep(30);
}

void LeftDown()
{
    SendButton(MOUSEEVENTF_LEFTDOWN);
    Sleep(30);
}

void LeftUp()
{
    SendButton(MOUSEEVENTF_LEFTUP);
    Sleep(30);
}

void Click(POINT point)
{
    MoveTo(point);
    LeftDown();
    LeftUp();
}

void DoubleClick(POINT point)
{
    MoveTo(point);
    // No pauses between the four events, which keeps both presses well within the double-click
    // time.
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    Sleep(30);
}

void Drag(POINT from, int dx, int dy)
{
    MoveTo(from);
    LeftDown();
    Sleep(150);
    const int steps = 8;
    // Multiplying before dividing makes the last step land exactly on the offset: dx = 20 gives 2,
    // 5, 7 and so on up to 20.
    for (int i = 1; i <= steps; ++i) MoveTo(from.x + dx * i / steps, from.y + dy * i / steps);
    Sleep(100);
    LeftUp();
}

POINT ParkingPoint() { return POINT{1100, 900}; }

POINT Centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

}  // namespace MouseInput
