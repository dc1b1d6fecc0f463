#pragma once
#include <windows.h>
#include <string>

// The replacer's reboot prompt as another process sees it: texts, place in the
// z-order, pixels on the screen, and its buttons.
class PromptWindow {
public:
    static const int kTextId = 1002;

    explicit PromptWindow(HWND dialog) : dialog_(dialog) {}

    std::string Caption() const { return TextOf(dialog_); }
    std::string Item(int id) const { return TextOf(GetDlgItem(dialog_, id)); }
    bool IsTopmost() const;
    // True when the prompt is what the user sees at its centre.
    bool IsOnTop() const;
    bool IsOwnerDrawn(int id) const;
    // The screen's colour at a point given relative to the prompt's top-left corner.
    COLORREF Pixel(int x, int y) const;
    RECT Rect() const;
    // What a click on the button sends to the dialog.
    void Click(int id) const;

private:
    static std::string TextOf(HWND window);

    HWND dialog_;
};
