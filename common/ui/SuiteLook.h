#pragma once
#include <windows.h>

class CIconButton;
class CSkinnedDialog;
class CWnd;

// The one look of the suite's windows: white face, black border and text, a
// red caption bar with white caption text; text buttons on the suite's button
// icon; the program icon in place of a minimised window.
class SuiteLook {
public:
    static const COLORREF kFace = RGB(255, 255, 255);
    static const COLORREF kBorder = RGB(0, 0, 0);
    static const COLORREF kText = RGB(0, 0, 0);
    static const COLORREF kCaptionBar = RGB(204, 0, 0);
    static const COLORREF kCaptionText = RGB(255, 255, 255);

    // Gives a dialog the suite's colours.
    static void ApplyColors(CSkinnedDialog& dialog);
    // A text button of the suite: the icon, no border, and the text (null keeps
    // the template's text). With a second icon (which may be the same one) the
    // button has two icon states, and its background is painted again when the
    // mouse comes and goes and when it loses the focus.
    static void SetUpTextButton(CIconButton& button, UINT iconId, const char* text, UINT secondIconId = 0);
    // Paints the icon centred on a minimised window, on its icon background.
    // False (nothing painted) when the window is not minimised: the caller then
    // paints as usual.
    static bool PaintMinimized(CWnd& window, HICON icon);
};
