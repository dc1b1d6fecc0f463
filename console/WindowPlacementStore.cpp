/*
 * Writes a window's placement record to the application profile and applies it again at a later
 * start. Save stores the record as one binary value of fixed size; Restore reads it back, refuses
 * a value of another size or a rectangle outside the current screen area, and moves the window
 * without showing it. Without a profile neither touches the window or the stored value.
 */
#include "WindowPlacementStore.h"
#include <cstring>
#include <CWinApp.h>
#include <CWnd.h>

namespace {

const char kValueName[] = "WindowPlacement";
const UINT kPlacementSize = 44;
static_assert(sizeof(WINDOWPLACEMENT) == kPlacementSize, "the stored value holds the record as the system fills it");

// Virtual-screen metrics, newer than the headers of the old-Windows build.
const int kVirtualScreenLeft = 76;    // SM_XVIRTUALSCREEN
const int kVirtualScreenTop = 77;     // SM_YVIRTUALSCREEN
const int kVirtualScreenWidth = 78;   // SM_CXVIRTUALSCREEN
const int kVirtualScreenHeight = 79;  // SM_CYVIRTUALSCREEN

}  // namespace

bool WindowPlacementStore::PartlyOnScreen(const RECT& rect, const RECT& screen)
{
    RECT common;
    return IntersectRect(&common, &rect, &screen) != FALSE;
}

RECT WindowPlacementStore::ScreenArea()
{
    const int width = GetSystemMetrics(kVirtualScreenWidth);
    const int height = GetSystemMetrics(kVirtualScreenHeight);
    if (width == 0 || height == 0) return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int left = GetSystemMetrics(kVirtualScreenLeft);
    const int top = GetSystemMetrics(kVirtualScreenTop);
    // The origin is negative when a monitor lies left of or above the primary one: left -1280 and
    // width 3200 give right 1920.
    return RECT{left, top, left + width, top + height};
}

bool WindowPlacementStore::Restore(CWnd& window) const
{
    if (!profile_) return false;
    BYTE* stored = nullptr;
    UINT size = 0;
    if (!profile_->GetProfileBinary("", kValueName, &stored, &size)) return false;
    WINDOWPLACEMENT placement;
    const bool wellFormed = size == kPlacementSize;
    // Copied before the buffer is freed. With a wrong size placement stays unset, so the test
    // below must check wellFormed before it reads the rectangle.
    if (wellFormed) memcpy(&placement, stored, kPlacementSize);
    FreeProfileBinary(stored);
    if (!wellFormed || !PartlyOnScreen(placement.rcNormalPosition, ScreenArea())) return false;
    // The window is not visible yet: only its position and size change.
    placement.length = kPlacementSize;
    placement.showCmd = SW_HIDE;
    return SetWindowPlacement(window.m_hWnd, &placement) != FALSE;
}

void WindowPlacementStore::Save(const CWnd& window) const
{
    WINDOWPLACEMENT placement;
    memset(&placement, 0, sizeof(placement));
    placement.length = kPlacementSize;
    if (!profile_ || !GetWindowPlacement(window.m_hWnd, &placement)) return;
    profile_->WriteProfileBinary("", kValueName, reinterpret_cast<const BYTE*>(&placement), kPlacementSize);
}
