#pragma once
#include <windows.h>

// A device context of one window that the skinning hook draws its frames into:
// the whole window (GetWindowDC) or its client area (GetDC), released when the
// object goes. It counts the contexts that are open, so a test can see that
// none is left behind.
class SkinWindowDC {
public:
    enum Area { WholeWindow, ClientArea };

    SkinWindowDC() = default;
    SkinWindowDC(HWND window, Area area);
    ~SkinWindowDC();
    SkinWindowDC(SkinWindowDC&& other) noexcept;
    SkinWindowDC& operator=(SkinWindowDC&& other) noexcept;
    SkinWindowDC(const SkinWindowDC&) = delete;
    SkinWindowDC& operator=(const SkinWindowDC&) = delete;

    HDC Get() const { return dc_; }

    // Contexts taken and not yet released, in this process.
    static long OpenCount();

private:
    void Release();

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};
