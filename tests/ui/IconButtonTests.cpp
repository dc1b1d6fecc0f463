// Icon buttons on the screen: looks by mouse and focus, the grey icon, text
// placement, clicks and tooltips.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdlib>
#include "GalleryMessages.h"
#include "GalleryProcess.h"
#include "MouseInput.h"
#include "PictureColors.h"
#include "ScreenImage.h"
#include "WindowProbe.h"
#include "resource.h"

using namespace GalleryMessages;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
// The text colours differ for each look, so counting the pixels of one colour tells which look
// painted the text.
const COLORREF kHotText = RGB(0, 0, 200);
const COLORREF kPressedText = RGB(200, 0, 0);
// The two icon colours are read at the icon's centre to tell which icon a button is showing.
const COLORREF kHotIcon = RGB(255, 0, 255);
const COLORREF kNormalIcon = RGB(0, 160, 160);
const int kIcon = 32;

// Top-left corner of the icon of a left-aligned, vertically centred button.
POINT LeftIconOrigin(const RECT& button)
{
    // A button 40 pixels high leaves 8 beside the 32-pixel icon, so the icon starts 4 below the
    // button's top.
    const int height = button.bottom - button.top;
    return POINT{button.left, button.top + (height - kIcon) / 2};
}

// The text part of a left-aligned button, inside its frame.
RECT LeftTextArea(const RECT& button)
{
    // The text starts 2 pixels after the icon, so 34 from the button's left edge. The other three
    // sides leave out the one-pixel frame, whose colour could otherwise be counted as text.
    return RECT{button.left + 2 + kIcon, button.top + 1, button.right - 1, button.bottom - 1};
}

// Reads the screen, not the window, so the button must be uncovered. The position only fits a
// left-aligned, vertically centred button.
COLORREF IconPixel(const GalleryProcess& gallery, int id)
{
    POINT icon = LeftIconOrigin(gallery.ItemRect(id));
    return ScreenImage::Pixel(icon.x + kIcon / 2, icon.y + kIcon / 2);
}

int TextPixels(const GalleryProcess& gallery, int id, COLORREF color)
{
    const RECT area = LeftTextArea(gallery.ItemRect(id));
    // Only exact matches of the colour count. The area is in screen coordinates for both the
    // picture and the count.
    return ScreenImage(area).Count(area, color);
}

// The font the gallery's controls get from the dialog template.
HFONT CreateDialogFont()
{
    HDC screen = GetDC(nullptr);
    // Eight points at 96 dots per inch are 8 * 96 / 72 = 10.67, rounded to 11. The minus sign asks
    // for that character height instead of the height of the whole cell.
    const int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

// Where the ink of a text lies when it is drawn at (0, 0) in the dialog's font,
// and how wide and high its cell is.
struct TextMetrics {
    RECT ink;
    SIZE cell;
};

// Draws the text black on white into a bitmap in memory and looks for pixels that are not white.
// This gives the tests an expected position that does not depend on the button's own drawing. The
// text has to fit into 200 by 40 pixels, or its ink is cut off.
TextMetrics MeasureText(const char* text)
{
    TextMetrics metrics = {};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context starts with a monochrome bitmap
    // and one compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 40);
    ReleaseDC(nullptr, screen);
    HFONT font = CreateDialogFont();
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all = {0, 0, 200, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text, -1, &all, DT_SINGLELINE | DT_LEFT | DT_TOP);
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &metrics.cell);
    // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
    // exclusive: a single pixel at (3, 5) gives {3, 5, 4, 6}. A text without ink leaves the
    // rectangle inside out.
    metrics.ink = RECT{200, 40, -1, -1};
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (GetPixel(dc, x, y) == kWhite) continue;
            metrics.ink.left = std::min<LONG>(metrics.ink.left, x);
            metrics.ink.top = std::min<LONG>(metrics.ink.top, y);
            metrics.ink.right = std::max<LONG>(metrics.ink.right, x + 1);
            metrics.ink.bottom = std::max<LONG>(metrics.ink.bottom, y + 1);
        }
    }
    // The old objects go back first, because GDI objects should not be deleted while they are
    // selected into a context.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return metrics;
}

}  // namespace

TEST(IconButton, DisabledShowsTheGreyIconAndGreyTextWhateverTheMouseDoes)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const RECT button = gallery.ItemRect(IDC_BTN_DISABLED);
    const POINT icon = LeftIconOrigin(button);
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    // The stripes of res/stripes.ico and their grey: 0.299 R + 0.587 G + 0.114 B, truncated.
    struct Stripe {
        COLORREF color;
        int level;
    };
    const Stripe stripes[8] = {
        {RGB(255, 0, 0), 76},     {RGB(0, 255, 0), 149},     {RGB(0, 0, 255), 29},   {RGB(255, 255, 255), 255},
        {RGB(0, 0, 0), 0},        {RGB(100, 150, 200), 140}, {RGB(255, 200, 0), 193}, {RGB(10, 20, 30), 18},
    };
    // Takes a new picture at each call, so the same checks can be repeated after each mouse step.
    auto checkLook = [&](const char* when) {
        ScreenImage screen(button);
        for (int i = 0; i < 8; ++i) {
            const int level = stripes[i].level;
            // Column 4 * i + 2 lies inside stripe i, away from its borders: stripe 5 is read at
            // column 22 and must show level 140.
            EXPECT_EQ(RGB(level, level, level), screen.At(icon.x + 4 * i + 2, icon.y + 20)) << when << " " << i;
        }
        // The icon's own mask: its transparent corner shows the face.
        EXPECT_EQ(kWhite, screen.At(icon.x + 2, icon.y + 2)) << when;
        const RECT text = LeftTextArea(button);
        // The exact number of text pixels depends on the font, so a handful is enough to show that
        // text is there. The colours of the other looks must be missing entirely.
        EXPECT_GT(screen.Count(text, gray), 5) << when;
        EXPECT_EQ(0, screen.Count(text, kBlack)) << when;
        EXPECT_EQ(0, screen.Count(text, kHotText)) << when;
        EXPECT_EQ(0, screen.Count(text, kPressedText)) << when;
    };
    checkLook("at rest");
    MouseInput::MoveTo(MouseInput::Centre(button));
    // No change is expected, so there is no new colour to wait for; the test waits for a steady
    // picture before it checks.
    gallery.WaitUntilSettled();
    checkLook("hovered");
    MouseInput::LeftDown();
    gallery.WaitUntilSettled();
    checkLook("pressed");
    MouseInput::LeftUp();
    gallery.WaitUntilSettled();
    checkLook("released");
    EXPECT_EQ(0, gallery.Send(kClickCount, IDC_BTN_DISABLED));
}

TEST(IconButton, HotLookWhileHoveredOrFocusedAndPressedLookWhilePressed)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const int id = IDC_BTN_TWO;
    const RECT button = gallery.ItemRect(id);

    EXPECT_EQ(kNormalIcon, IconPixel(gallery, id));
    EXPECT_GT(TextPixels(gallery, id, kBlack), 5);
    EXPECT_EQ(0, TextPixels(gallery, id, kHotText));

    // Hovered: hot icon and hot text, no trace of the normal text.
    MouseInput::MoveTo(button.right - 10, (button.top + button.bottom) / 2);
    // The mouse is near the right end, away from the icon, yet the icon has to change: the whole
    // button reacts. Waiting for the icon first and for a steady picture second keeps the text
    // checks from reading a half-finished paint.
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return IconPixel(gallery, id) == kHotIcon; }, 3000));
    gallery.WaitUntilSettled();
    EXPECT_GT(TextPixels(gallery, id, kHotText), 5);
    EXPECT_EQ(0, TextPixels(gallery, id, kBlack));

    // Pressed: pressed text colour and the normal icon.
    MouseInput::LeftDown();
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return TextPixels(gallery, id, kPressedText) > 5; }, 3000));
    EXPECT_EQ(kNormalIcon, IconPixel(gallery, id));

    // Released, the click gave the button the focus: hot even with the mouse away.
    MouseInput::LeftUp();
    MouseInput::MoveTo(MouseInput::ParkingPoint());
    gallery.WaitUntilSettled();
    EXPECT_EQ(1, gallery.Send(kClickCount, id));
    EXPECT_EQ(kHotIcon, IconPixel(gallery, id));
    EXPECT_GT(TextPixels(gallery, id, kHotText), 5);

    // Focus elsewhere: the normal look again.
    gallery.Send(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(gallery.Item(IDC_EDIT)), TRUE);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return IconPixel(gallery, id) == kNormalIcon; }, 3000));
    gallery.WaitUntilSettled();
    EXPECT_GT(TextPixels(gallery, id, kBlack), 5);
    EXPECT_EQ(0, TextPixels(gallery, id, kHotText));
}

TEST(IconButton, OneIconButtonChangesOnlyItsTextColourWhenHovered)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const RECT button = gallery.ItemRect(IDC_BTN_ONE);
    RECT inside = button;
    InflateRect(&inside, -1, -1);
    // Counted before the mouse arrives and compared afterwards, so the test needs no fixed number
    // of icon pixels.
    const int iconPixels = ScreenImage(inside).Count(inside, kNormalIcon);
    EXPECT_EQ(0, ScreenImage(inside).Count(inside, kHotText));
    MouseInput::MoveTo(button.right - 5, button.bottom - 5);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return ScreenImage(inside).Count(inside, kHotText) > 5; }, 3000));
    gallery.WaitUntilSettled();
    EXPECT_EQ(iconPixels, ScreenImage(inside).Count(inside, kNormalIcon));
    EXPECT_EQ(0, ScreenImage(inside).Count(inside, kHotIcon));
}

TEST(IconButton, DoubleClickCountsAsTwoClicks)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    MouseInput::DoubleClick(MouseInput::Centre(gallery.ItemRect(IDC_BTN_ONE)));
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return gallery.Send(kClickCount, IDC_BTN_ONE) == 2; }, 3000));
    // The count is read again once things are quiet, so a third click that arrives late would be
    // noticed.
    gallery.WaitUntilSettled();
    EXPECT_EQ(2, gallery.Send(kClickCount, IDC_BTN_ONE));
}

TEST(IconButton, NewTextLeavesNoTraceOfTheOld)
{
    struct Case {
        const char* arguments;
        bool picture;
    };
    const Case cases[] = {{"/picture:none", false}, {"/picture:0", true}};
    for (const Case& test : cases) {
        GalleryProcess gallery(test.arguments);
        ASSERT_TRUE(gallery.Ready()) << test.arguments;
        const RECT c = gallery.Client();
        const RECT text = LeftTextArea(gallery.ItemRect(IDC_BTN_LEFT));
        SetWindowTextA(gallery.Item(IDC_BTN_LEFT), "");
        gallery.WaitUntilSettled();
        ScreenImage screen(text);
        for (int y = text.top; y < text.bottom; ++y) {
            for (int x = text.left; x < text.right; ++x) {
                // The picture is laid out from the client area's corner, so the screen position is
                // turned into client coordinates first. Without a picture the plain face colour
                // has to be there.
                const COLORREF behind = test.picture ? PictureColors::TiledAt(x - c.left, y - c.top, 20) : kWhite;
                // Stops at the first wrong pixel, which would otherwise be reported again for each
                // pixel of the old text.
                ASSERT_EQ(behind, screen.At(x, y)) << test.arguments << " at " << x << "," << y;
            }
        }
    }
}

TEST(IconButton, TextMakesRoomForTheIcon)
{
    enum Edge { Left, Top, Right, Bottom };
    struct Case {
        int id;
        const char* text;
        Edge edge;
    };
    const Case cases[] = {
        {IDC_BTN_LEFT, "Left", Left},
        {IDC_BTN_TOP, "Top", Top},
        {IDC_BTN_RIGHT, "Right", Right},
        {IDC_BTN_BOTTOM, "Bottom", Bottom},
    };
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    for (const Case& test : cases) {
        // The same text is measured off screen, so the expected edge can be worked out from the
        // button's side, the icon and the gap of 2 pixels.
        const TextMetrics metrics = MeasureText(test.text);
        RECT button = gallery.ItemRect(test.id);
        RECT inside = button;
        InflateRect(&inside, -1, -1);
        // Only the text: the icon is covered up with the face colour first.
        ScreenImage screen(inside);
        RECT area = inside;
        // Cuts the icon's strip off the searched area, so only ink of the text can set the bounds.
        switch (test.edge) {
        case Left:
            area.left = button.left + kIcon;
            break;
        case Right:
            area.right = button.right - kIcon;
            break;
        case Top:
            area.top = button.top + kIcon;
            break;
        case Bottom:
            area.bottom = button.bottom - kIcon;
            break;
        }
        const RECT ink = screen.InkBounds(area, kWhite);
        // Without ink the edges below would mean nothing, so a missing text fails here under its
        // own name.
        ASSERT_FALSE(IsRectEmpty(&ink)) << test.text;
        switch (test.edge) {
        case Left:
            EXPECT_EQ(button.left + 2 + kIcon + metrics.ink.left, ink.left) << test.text;
            break;
        case Right:
            // The text cell ends 2 pixels before the icon, and the ink is placed from the cell's
            // left edge. With the button's right edge at 200, a cell 30 wide and ink up to 29, the
            // cell starts at 136 and the ink ends at 165.
            EXPECT_EQ(button.right - 2 - kIcon - metrics.cell.cx + metrics.ink.right, ink.right) << test.text;
            break;
        case Top:
            EXPECT_EQ(button.top + 2 + kIcon + metrics.ink.top, ink.top) << test.text;
            break;
        case Bottom:
            // The same sum from below: the cell's height is taken off to find its top, then the
            // ink's lower edge is added.
            EXPECT_EQ(button.bottom - 2 - kIcon - metrics.cell.cy + metrics.ink.bottom, ink.bottom) << test.text;
            break;
        }
    }
}

// SetAlign moves icon and text at once, and the background where the icon was
// is painted again: the left-aligned button's icon goes to its right edge, then
// to the middle.
TEST(IconButton, SetAlignMovesTheIconAtOnce)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const RECT b = gallery.ItemRect(IDC_BTN_LEFT);
    const int y = LeftIconOrigin(b).y + kIcon / 2;
    const int atLeft = b.left + kIcon / 2;
    const int atRight = b.right - kIcon / 2;
    // In a button 100 pixels wide the icon's centre is at 16 on the left, 84 on the right and 34 +
    // 16 = 50 in the middle. The button must be wide enough to keep these points on separate icon
    // positions.
    const int atMiddle = b.left + (b.right - b.left - kIcon) / 2 + kIcon / 2;
    const auto iconAt = [&](int x) { return ScreenImage::Pixel(x, y) == kNormalIcon; };
    ASSERT_TRUE(iconAt(atLeft));
    ASSERT_FALSE(iconAt(atRight));

    ASSERT_TRUE(gallery.Send(kSetAlign, IDC_BTN_LEFT, BS_RIGHT | BS_VCENTER));
    gallery.WaitUntilSettled();
    EXPECT_TRUE(iconAt(atRight));
    // The old place is checked too: an icon drawn at its new position without repainting the
    // background would show twice.
    EXPECT_FALSE(iconAt(atLeft));

    // With no alignment style at all, the icon is expected in the middle.
    ASSERT_TRUE(gallery.Send(kSetAlign, IDC_BTN_LEFT, 0));
    gallery.WaitUntilSettled();
    EXPECT_TRUE(iconAt(atMiddle));
    EXPECT_FALSE(iconAt(atRight));
    // BS_CENTER contains the bits of BS_LEFT and BS_RIGHT, BS_VCENTER those of BS_TOP and
    // BS_BOTTOM, so this one mask shows that no alignment bit is left.
    EXPECT_EQ(0, GetWindowLongA(gallery.Item(IDC_BTN_LEFT), GWL_STYLE) & (BS_CENTER | BS_VCENTER));
}

TEST(IconButton, LineFeedGivesSeveralLines)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    struct Case {
        int id;
        int lines;
    };
    // The button with a single line is the counter-check: a count that always gave two would fail
    // on it.
    const Case cases[] = {{IDC_BTN_MULTI, 2}, {IDC_BTN_LEFT, 1}};
    ScreenImage screen(gallery.Client());
    for (const Case& test : cases) {
        const RECT text = LeftTextArea(gallery.ItemRect(test.id));
        EXPECT_EQ(test.lines, screen.InkRowBands(text, kWhite)) << test.id;
    }
}

TEST(IconButton, TooltipShowsItsTextWhileHovered)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    DWORD process = 0;
    // The tooltip is a top-level window of its own, not a child of the dialog, so it is searched
    // by class within the gallery's process.
    GetWindowThreadProcessId(gallery.Dialog(), &process);
    MouseInput::MoveTo(MouseInput::Centre(gallery.ItemRect(IDC_BTN_CLOSE)));
    MouseInput::MoveTo(MouseInput::Centre(gallery.ItemRect(IDC_BTN_CLOSE)));
    HWND tip = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil([&] {
        tip = WindowProbe::FindTopLevel(process, TOOLTIPS_CLASSA);
        return tip && IsWindowVisible(tip);
    }, 5000));
    // It shows by the button, wide enough for its text.
    const RECT button = gallery.ItemRect(IDC_BTN_CLOSE);
    RECT shown = {};
    GetWindowRect(tip, &shown);
    // The exact place is left open, so up to 59 pixels from the button's lower left corner are
    // accepted either way.
    EXPECT_LT(std::abs(shown.top - button.bottom), 60);
    EXPECT_LT(std::abs(shown.left - button.left), 60);
    // A tooltip without text would be narrower, so the width stands in for reading the text.
    EXPECT_GT(shown.right - shown.left, 60);
}
