#pragma once
#include <windows.h>

class CSkinnedDialog;

// The suite's colours, shared by the reporting program's two dialogs.
class ReportingLook {
public:
    static const COLORREF kBackground = RGB(255, 255, 255);
    static const COLORREF kBorder = RGB(0, 0, 0);
    static const COLORREF kText = RGB(0, 0, 0);
    static const COLORREF kCaptionBar = RGB(204, 0, 0);
    static const COLORREF kCaptionText = RGB(255, 255, 255);

    static void ApplyColors(CSkinnedDialog& dialog);
};
