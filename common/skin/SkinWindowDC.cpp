/*
 * Takes a window's device context, gives it back once and counts the open ones; a move hands the
 * context over without changing the count.
 */
#include "SkinWindowDC.h"

namespace {
// Only the user-interface thread draws frames.
long openContexts = 0;
}  // namespace

SkinWindowDC::SkinWindowDC(HWND window, Area area)
    : window_(window), dc_(area == WholeWindow ? GetWindowDC(window) : GetDC(window))
{
    // A failed request leaves dc_ null and uncounted, and Release skips it.
    if (dc_) ++openContexts;
}

SkinWindowDC::~SkinWindowDC() { Release(); }

SkinWindowDC::SkinWindowDC(SkinWindowDC&& other) noexcept : window_(other.window_), dc_(other.dc_)
{
    // Emptied so that the other object's destructor does not release the context again.
    other.window_ = nullptr;
    other.dc_ = nullptr;
}

SkinWindowDC& SkinWindowDC::operator=(SkinWindowDC&& other) noexcept
{
    if (this != &other) {
        Release();
        window_ = other.window_;
        dc_ = other.dc_;
        other.window_ = nullptr;
        other.dc_ = nullptr;
    }
    return *this;
}

void SkinWindowDC::Release()
{
    if (!dc_) return;
    ReleaseDC(window_, dc_);
    --openContexts;
    dc_ = nullptr;
    window_ = nullptr;
}

long SkinWindowDC::OpenCount() { return openContexts; }
