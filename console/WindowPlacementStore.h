#pragma once
#include <windows.h>

class CWinApp;
class CWnd;

// The main window's position and size across runs, kept as the binary value
// "WindowPlacement" of the application profile in the registry.
class WindowPlacementStore {
public:
    explicit WindowPlacementStore(CWinApp* profile) : profile_(profile) {}

    // Applies the stored position and size, never the stored show state. A
    // missing or malformed value, or one whose rectangle lies entirely off
    // today's screen (a monitor removed), changes nothing. True when applied.
    bool Restore(CWnd& window) const;
    void Save(const CWnd& window) const;

    // Whether any part of the rectangle lies on the screen area.
    static bool PartlyOnScreen(const RECT& rect, const RECT& screen);
    // The virtual screen (all monitors); the primary screen where the system
    // does not know that (Windows 95 and NT 4.0 answer 0).
    static RECT ScreenArea();

private:
    CWinApp* profile_;
};
