#pragma once
#include <windows.h>

// Real mouse input, as a user gives it (SendInput).
namespace MouseInput {
void MoveTo(POINT point);
inline void MoveTo(int x, int y) { MoveTo(POINT{x, y}); }
void LeftDown();
void LeftUp();
void Click(POINT point);
void DoubleClick(POINT point);
// Presses at one point, moves in steps by the offset and releases there.
void Drag(POINT from, int dx, int dy);
// A point away from every window the tests look at.
POINT ParkingPoint();
POINT Centre(const RECT& rect);
}  // namespace MouseInput
