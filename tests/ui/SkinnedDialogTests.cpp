// The skinned dialog as it shows on the screen: caption bar, border, shape,
// pictures, colours of statics and edits, dragging.
#include <gtest/gtest.h>
#include <string>
#include <BackgroundRequest.h>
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
const COLORREF kCaptionRed = RGB(204, 0, 0);

POINT At(const RECT& client, int x, int y) { return POINT{client.left + x, client.top + y}; }

// First column with ink of the caption drawn at x = 0 in the caption font.
int CaptionInkStart()
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 20);
    ReleaseDC(nullptr, screen);
    HFONT font = CreateFontA(14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all = {0, 0, 300, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    DrawTextA(dc, kCaption, -1, &all, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    int first = -1;
    for (int x = 0; x < 300 && first < 0; ++x) {
        for (int y = 0; y < 20; ++y) {
            if (GetPixel(dc, x, y) != kBlack) {
                first = x;
                break;
            }
        }
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return first;
}

}  // namespace

TEST(SkinnedDialog, CaptionBarBorderAndFillWithoutPicture)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const RECT c = gallery.Client();
    const int w = c.right - c.left;
    const int h = c.bottom - c.top;
    ScreenImage screen(c);

    // One-pixel black border all round.
    for (int x : {0, w / 3, w - 1}) {
        EXPECT_EQ(kBlack, screen.At(At(c, x, 0))) << x;
        EXPECT_EQ(kBlack, screen.At(At(c, x, h - 1))) << x;
    }
    for (int y : {1, h / 2, h - 2}) {
        EXPECT_EQ(kBlack, screen.At(At(c, 0, y))) << y;
        EXPECT_EQ(kBlack, screen.At(At(c, w - 1, y))) << y;
    }
    // The bar: rows 1 to 20 from the border on, then the white face.
    for (int y = 1; y <= 20; ++y) {
        EXPECT_EQ(kCaptionRed, screen.At(At(c, 1, y))) << y;
        EXPECT_EQ(kCaptionRed, screen.At(At(c, w / 2, y))) << y;
    }
    EXPECT_EQ(kWhite, screen.At(At(c, w / 2, 21)));
    EXPECT_EQ(kWhite, screen.At(At(c, w / 2, h - 10)));
    // The caption text is white and bold, inside the bar.
    const RECT bar = {c.left + 1, c.top + 1, c.left + w / 2, c.top + 21};
    EXPECT_GT(screen.Count(bar, kWhite), 50);
}

TEST(SkinnedDialog, CaptionTextStartsAfterTheRadiusAllowance)
{
    struct Case {
        const char* arguments;
        int offset;  // from the bar's left edge
    };
    const Case cases[] = {{"/picture:none", 5}, {"/picture:none /radius:12", 6}};
    const int inkStart = CaptionInkStart();
    ASSERT_GE(inkStart, 0);
    for (const Case& test : cases) {
        GalleryProcess gallery(test.arguments);
        ASSERT_TRUE(gallery.Ready()) << test.arguments;
        const RECT c = gallery.Client();
        ScreenImage screen(c);
        // Rows below the rounded corner, through the middle of the text.
        const RECT bar = {c.left + 1, c.top + 8, c.left + 120, c.top + 18};
        const RECT ink = screen.InkBounds(bar, kCaptionRed);
        EXPECT_EQ(c.left + 1 + test.offset + inkStart, ink.left) << test.arguments;
    }
}

TEST(SkinnedDialog, RoundedShapeOnlyWithARadius)
{
    {
        GalleryProcess square("/picture:none");
        ASSERT_TRUE(square.Ready());
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(ERROR, GetWindowRgn(square.Dialog(), region));
        DeleteObject(region);
    }
    GalleryProcess round("/picture:none /radius:12");
    ASSERT_TRUE(round.Ready());
    RECT window = {};
    GetWindowRect(round.Dialog(), &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(round.Dialog(), region));
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, w - 1, h - 1));
    EXPECT_FALSE(PtInRegion(region, 1, h - 2));
    EXPECT_TRUE(PtInRegion(region, w / 2, 0));
    EXPECT_TRUE(PtInRegion(region, 0, h / 2));
    EXPECT_TRUE(PtInRegion(region, 6, 6));
    DeleteObject(region);
    // The border follows the straight edges.
    const RECT c = round.Client();
    EXPECT_EQ(kBlack, ScreenImage::Pixel(c.left + w / 2, c.bottom - 1));
    EXPECT_EQ(kBlack, ScreenImage::Pixel(c.left, c.top + h / 2));
}

TEST(SkinnedDialog, TiledPictureStartsBelowTheCaptionOrAtTheTop)
{
    struct Case {
        const char* arguments;
        int top;
    };
    // The picture's first row covers the caption bar's last row.
    const Case cases[] = {{"/picture:0", 20}, {"/picture:0 /nocaption", 0}};
    for (const Case& test : cases) {
        GalleryProcess gallery(test.arguments);
        ASSERT_TRUE(gallery.Ready()) << test.arguments;
        const RECT c = gallery.Client();
        const int h = c.bottom - c.top;
        ScreenImage screen(c);
        int checked = 0;
        for (int y = test.top; y < h - 1; y += 7) {
            for (int x = 1; x < c.right - c.left - 1; x += 13) {
                POINT point = At(c, x, y);
                if (y == 0 || gallery.OnControl(point)) continue;
                EXPECT_EQ(PictureColors::TiledAt(x, y, test.top), screen.At(point))
                    << test.arguments << " at " << x << "," << y;
                ++checked;
            }
        }
        EXPECT_GT(checked, 100);
        if (test.top == 20) {
            EXPECT_EQ(kCaptionRed, screen.At(At(c, 100, 19)));
        } else {
            EXPECT_EQ(PictureColors::TiledAt(100, 5, 0), screen.At(At(c, 100, 5)));
        }
    }
}

TEST(SkinnedDialog, PictureModesPlaceThePicture)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const RECT c = gallery.Client();
    const int w = c.right - c.left;
    const int h = c.bottom - c.top;
    auto check = [&](const char* mode, int x, int y, COLORREF expected, const ScreenImage& screen) {
        POINT point = At(c, x, y);
        if (gallery.OnControl(point)) return 0;
        EXPECT_EQ(expected, screen.At(point)) << mode << " at " << x << "," << y;
        return 1;
    };

    // Stretched: the whole client size from the caption bar down, so the
    // bottom of the picture lies below the window.
    ASSERT_EQ(TRUE, gallery.Send(kSetPicture, 1, IDB_PICTURE24));
    gallery.WaitUntilSettled();
    {
        ScreenImage screen(c);
        int checked = 0;
        for (int j = 0; j < 32; j += 3) {
            const int y = 20 + (2 * j + 1) * h / 64;  // middle of the stretched row
            if (y >= h - 1) continue;
            for (int i = 0; i < 32; i += 3) {
                checked += check("stretched", (2 * i + 1) * w / 64, y, PictureColors::TrueColor(i, j), screen);
            }
        }
        EXPECT_GT(checked, 40);
    }

    // Natural size: once, below the caption bar.
    ASSERT_EQ(TRUE, gallery.Send(kSetPicture, 3, IDB_PICTURE8));
    gallery.WaitUntilSettled();
    {
        ScreenImage screen(c);
        for (int y = 0; y < 12; y += 3) {
            for (int x = 1; x < 12; x += 2) check("natural", x, 20 + y, PictureColors::Palette(x, y), screen);
        }
    }

    // Centred: in the middle of the whole client area, caption or not.
    ASSERT_EQ(TRUE, gallery.Send(kSetPicture, 2, IDB_PICTURE8));
    gallery.WaitUntilSettled();
    {
        ScreenImage screen(c);
        const int left = (w - 16) / 2;
        const int top = (h - 16) / 2;
        int checked = 0;
        for (int y = 0; y < 16; y += 3) {
            for (int x = 0; x < 16; x += 3) {
                checked += check("centred", left + x, top + y, PictureColors::Palette(x, y), screen);
            }
        }
        EXPECT_GT(checked, 0);
    }

    // A bitmap that does not exist answers FALSE and keeps the picture; the
    // mode (tiled) applies all the same.
    EXPECT_EQ(FALSE, gallery.Send(kSetPicture, 0, 999));
    gallery.WaitUntilSettled();
    ScreenImage screen(c);
    const int y = 20 + 16 * ((h - 36) / 16) + 5;  // row 5 of the last whole row of copies
    for (int x : {5, 21, 100}) EXPECT_EQ(PictureColors::Palette(x % 16, 5), screen.At(At(c, x, y))) << x;
}

// A picture that loaded once and then fails to load again is gone: the face
// is filled with the background colour, not left unpainted.
TEST(SkinnedDialog, PictureThatFailsToLoadAgainLeavesThePlainFace)
{
    GalleryProcess gallery("/picture:0");
    ASSERT_TRUE(gallery.Ready());
    const RECT c = gallery.Client();
    const int w = c.right - c.left;
    const int h = c.bottom - c.top;
    {
        ScreenImage screen(c);
        ASSERT_EQ(PictureColors::TiledAt(100, 5 + 20, 20), screen.At(At(c, 100, 5 + 20)));
    }
    ASSERT_EQ(FALSE, gallery.Send(kFailPictureReload, 0, 0));
    gallery.WaitUntilSettled();
    ScreenImage screen(c);
    int checked = 0;
    for (int y = 21; y < h - 1; y += 7) {
        for (int x = 1; x < w - 1; x += 13) {
            const POINT point = At(c, x, y);
            if (gallery.OnControl(point)) continue;
            EXPECT_EQ(kWhite, screen.At(point)) << "at " << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(kCaptionRed, screen.At(At(c, 100, 19)));
}

TEST(SkinnedDialog, LabelShowsThePictureOrTheFaceAroundItsText)
{
    struct Case {
        const char* arguments;
        bool picture;
    };
    const Case cases[] = {{"/picture:0", true}, {"/picture:none", false}};
    for (const Case& test : cases) {
        GalleryProcess gallery(test.arguments);
        ASSERT_TRUE(gallery.Ready()) << test.arguments;
        const RECT c = gallery.Client();
        const RECT label = gallery.ItemRect(IDC_LBL_PLAIN);
        ScreenImage screen(c);
        auto expected = [&](int x, int y) {
            return test.picture ? PictureColors::TiledAt(x - c.left, y - c.top, 20) : kWhite;
        };
        // The text fills the left part; the right quarter shows what lies behind.
        int ink = 0;
        for (int y = label.top; y < label.bottom; ++y) {
            for (int x = label.left; x < label.right; ++x) {
                if (x >= label.right - (label.right - label.left) / 4) {
                    EXPECT_EQ(expected(x, y), screen.At(x, y)) << test.arguments << " at " << x << "," << y;
                } else {
                    ink += screen.At(x, y) != expected(x, y);
                }
            }
        }
        EXPECT_GT(ink, 50) << test.arguments;
    }
}

TEST(SkinnedDialog, NewLabelTextOnThePictureLeavesNoTraceOfTheOld)
{
    GalleryProcess gallery("/picture:0");
    ASSERT_TRUE(gallery.Ready());
    const RECT c = gallery.Client();
    const RECT label = gallery.ItemRect(IDC_LBL_PLAIN);
    SetWindowTextA(gallery.Item(IDC_LBL_PLAIN), "Hi");
    gallery.WaitUntilSettled();
    ScreenImage screen(c);
    // "Hi" is narrow: from 40 pixels on only the picture remains.
    for (int y = label.top; y < label.bottom; ++y) {
        for (int x = label.left + 40; x < label.right; ++x) {
            ASSERT_EQ(PictureColors::TiledAt(x - c.left, y - c.top, 20), screen.At(x, y)) << x << "," << y;
        }
    }
    RECT text = {label.left, label.top, label.left + 40, label.bottom};
    int ink = 0;
    for (int y = text.top; y < text.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            ink += screen.At(x, y) != PictureColors::TiledAt(x - c.left, y - c.top, 20);
        }
    }
    EXPECT_GT(ink, 10);
}

TEST(SkinnedDialog, EditControlsTextColours)
{
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    struct Case {
        int id;
        COLORREF text;
        COLORREF absent;
    };
    const Case cases[] = {
        {IDC_EDIT, kBlack, gray},
        {IDC_EDIT_READONLY, gray, kBlack},
        {IDC_EDIT_DISABLED, gray, kBlack},
    };
    // Over the picture too, edits keep the dialog's background colour.
    GalleryProcess gallery("/picture:0");
    ASSERT_TRUE(gallery.Ready());
    ScreenImage screen(gallery.Client());
    for (const Case& test : cases) {
        RECT inside = {};
        GetClientRect(gallery.Item(test.id), &inside);
        MapWindowPoints(gallery.Item(test.id), HWND_DESKTOP, reinterpret_cast<POINT*>(&inside), 2);
        InflateRect(&inside, -1, -1);
        EXPECT_GT(screen.Count(inside, test.text), 5) << test.id;
        EXPECT_EQ(0, screen.Count(inside, test.absent)) << test.id;
        EXPECT_EQ(kWhite, screen.At(inside.right - 3, inside.top + 2)) << test.id;
    }
}

TEST(SkinnedDialog, SetColorsRepaintsAtOnce)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const RECT c = gallery.Client();
    const int w = c.right - c.left;
    const int h = c.bottom - c.top;
    gallery.Send(kSetColors, 1);
    ASSERT_TRUE(WindowProbe::WaitUntil(
        [&] { return ScreenImage::Pixel(c.left + w / 2, c.bottom - 10) == kAltBackground; }, 5000));
    gallery.WaitUntilSettled();
    ScreenImage screen(c);
    EXPECT_EQ(kAltBorder, screen.At(At(c, 0, h / 2)));
    EXPECT_EQ(kAltBorder, screen.At(At(c, w / 2, h - 1)));
    EXPECT_EQ(kAltCaptionBar, screen.At(At(c, w / 2, 10)));
    const RECT bar = {c.left + 1, c.top + 1, c.left + w / 2, c.top + 21};
    EXPECT_GT(screen.Count(bar, kAltCaptionText), 50);
    EXPECT_EQ(0, screen.Count(bar, kWhite));
    RECT edit = gallery.ItemRect(IDC_EDIT);
    InflateRect(&edit, -2, -2);
    EXPECT_GT(screen.Count(edit, kAltText), 5);
    EXPECT_EQ(kAltBackground, screen.At(edit.right - 3, edit.top + 2));
}

TEST(SkinnedDialog, DragMovesTheWindowFromTheBackgroundOrALabelOnly)
{
    enum Target { Background, Label, Button, Edit };
    struct Case {
        const char* name;
        Target target;
        bool moves;
    };
    const Case cases[] = {
        {"background", Background, true},
        {"label", Label, true},
        {"button", Button, false},
        {"edit", Edit, false},
    };
    for (const Case& test : cases) {
        GalleryProcess gallery("/picture:none");
        ASSERT_TRUE(gallery.Ready()) << test.name;
        const RECT c = gallery.Client();
        POINT from = {};
        switch (test.target) {
        case Background:
            from = POINT{c.left + 40, c.bottom - 12};
            break;
        case Label: {
            RECT label = gallery.ItemRect(IDC_LBL_PLAIN);
            from = POINT{label.left + 3, (label.top + label.bottom) / 2};
            break;
        }
        case Button:
            from = MouseInput::Centre(gallery.ItemRect(IDC_BTN_ONE));
            break;
        case Edit:
            from = MouseInput::Centre(gallery.ItemRect(IDC_EDIT));
            break;
        }
        RECT before = {};
        GetWindowRect(gallery.Dialog(), &before);
        MouseInput::Drag(from, 60, 40);
        gallery.WaitUntilSettled();
        RECT after = {};
        if (test.moves) {
            WindowProbe::WaitUntil([&] {
                GetWindowRect(gallery.Dialog(), &after);
                return after.left != before.left;
            }, 3000);
            // The input's screen scaling may round a pixel off.
            EXPECT_NEAR(before.left + 60, after.left, 1) << test.name;
            EXPECT_NEAR(before.top + 40, after.top, 1) << test.name;
        } else {
            GetWindowRect(gallery.Dialog(), &after);
            EXPECT_TRUE(EqualRect(&before, &after)) << test.name;
        }
    }
}

namespace {

const int kSquare = 12;

WPARAM TopLeft(const RECT& r) { return MAKEWPARAM(r.left, r.top); }
LPARAM BottomRight(const RECT& r) { return MAKELPARAM(r.right, r.bottom); }

int MarkerPixels(const RECT& r) { return ScreenImage(r).Count(r, kMarker); }

// A square of the dialog's face below the caption that no control covers.
RECT FreeSquare(const GalleryProcess& gallery)
{
    const RECT c = gallery.Client();
    for (int y = c.top + 30; y + kSquare < c.bottom - 2; y += 4) {
        for (int x = c.left + 4; x + kSquare < c.right - 2; x += 4) {
            const RECT square = {x, y, x + kSquare, y + kSquare};
            bool free = true;
            for (int px = x - 2; px <= x + kSquare + 2 && free; px += 2) {
                for (int py = y - 2; py <= y + kSquare + 2 && free; py += 2) free = !gallery.OnControl(POINT{px, py});
            }
            if (free) return square;
        }
    }
    return RECT{};
}

void CALLBACK IgnoreAnswer(HWND, UINT, ULONG_PTR, LRESULT) {}

}  // namespace

// The background request carries the address of a rectangle: the dialog reads
// it only for its own controls, on its own thread. A posted request, or one that
// another thread or process sends, paints nothing and reads nothing, be its
// address none at all or a valid one.
TEST(SkinnedDialog, PaintsOnlyItsOwnControlsBackgroundRequests)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const HWND dialog = gallery.Dialog();
    const RECT square = FreeSquare(gallery);
    ASSERT_LT(square.left, square.right);
    ASSERT_TRUE(gallery.Send(kDrawMarker, TopLeft(square), BottomRight(square)));
    // The screen shows what a window drew once its thread has flushed it.
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return MarkerPixels(square) == kSquare * kSquare; }, 3000));
    const LRESULT paints = gallery.Send(kPaintCount);

    // From this process: no memory there at all, and an address of this process.
    RECT here = square;
    for (const LPARAM address : {static_cast<LPARAM>(0x10), reinterpret_cast<LPARAM>(&here)}) {
        SCOPED_TRACE(address);
        DWORD_PTR answer = 1;
        EXPECT_NE(0, SendMessageTimeoutA(dialog, BackgroundRequest::kMessage, 0, address, SMTO_NORMAL, 5000, &answer));
        EXPECT_EQ(0u, answer);
        EXPECT_TRUE(SendNotifyMessageA(dialog, BackgroundRequest::kMessage, 0, address));
        EXPECT_TRUE(SendMessageCallbackA(dialog, BackgroundRequest::kMessage, 0, address, IgnoreAnswer, 0));
        EXPECT_TRUE(PostMessageA(dialog, BackgroundRequest::kMessage, 0, address));
    }
    // In the gallery's own process, with the address of a rectangle there:
    // from another of its threads, and posted by the dialog to itself.
    ASSERT_TRUE(gallery.Send(kRequestFromOtherThread, TopLeft(square), BottomRight(square)));
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return gallery.Send(kOtherThreadAnswer) != -1; }, 5000));
    EXPECT_EQ(0, gallery.Send(kOtherThreadAnswer));
    ASSERT_TRUE(gallery.Send(kPostRequest, TopLeft(square), BottomRight(square)));
    // Posted messages come after the sent round trip: give them time.
    Sleep(300);
    gallery.WaitUntilSettled();

    ASSERT_TRUE(IsWindow(dialog)) << "the gallery read an address it was sent";
    EXPECT_EQ(paints, gallery.Send(kPaintCount));
    EXPECT_EQ(kSquare * kSquare, MarkerPixels(square));

    // The controls' own requests still paint: a button's new text, asked for by
    // this process, has the background under the button painted first.
    SetWindowTextA(gallery.Item(IDC_BTN_LEFT), "");
    gallery.WaitUntilSettled();
    EXPECT_GT(gallery.Send(kPaintCount), paints);
    EXPECT_EQ(kSquare * kSquare, MarkerPixels(square));
}
