#pragma once
#include "CDC.h"

class CWnd;

// The context of WM_PAINT: BeginPaint at construction, EndPaint at destruction.
class FW_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    HWND hwnd_;
};
