// A button's icon sets: loaded once with AddIcon, switched with ShowIcon, all
// dropped by SetIcon. The button is drawn into memory by its own DrawItem.
#include <gtest/gtest.h>
#include <windows.h>
#include "CIconButton.h"
#include "resource.h"

namespace {

const COLORREF kFace = RGB(255, 255, 255);
const COLORREF kHotIcon = RGB(255, 0, 255);
const COLORREF kNormalIcon = RGB(0, 160, 160);
const int kWidth = 120;
const int kHeight = 40;

// A hidden parent with one icon button, centred icon, no text, on a white face.
class IconSetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, parent_);
        HWND child = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, kWidth, kHeight, parent_, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, child);
        button_.SubclassWindow(child);
        button_.SetTransparent(FALSE);
        button_.SetDrawBorder(FALSE);
    }
    void TearDown() override
    {
        if (button_.m_hWnd) button_.DestroyWindow();
        if (parent_) DestroyWindow(parent_);
    }

    // The colour in the middle of the icon when the button is drawn in a state.
    COLORREF IconMiddle(UINT itemState)
    {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        DRAWITEMSTRUCT item = {ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, itemState, button_.m_hWnd, dc,
                               RECT{0, 0, kWidth, kHeight}, 0};
        button_.DrawItem(&item);
        const COLORREF color = GetPixel(dc, kWidth / 2, kHeight / 2);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return color;
    }

    HWND parent_ = nullptr;
    CIconButton button_;
};

}  // namespace

TEST_F(IconSetFixture, ShowIconSwitchesBetweenLoadedSetsAndIgnoresOthers)
{
    EXPECT_EQ(0, button_.AddIcon(IDI_NORMAL));
    EXPECT_EQ(1, button_.AddIcon(IDI_HOT, IDI_NORMAL));
    EXPECT_EQ(kFace, IconMiddle(0)) << "added sets are not shown by themselves";
    // After each call: the icon at rest and with the focus (the hot look).
    struct Case {
        int set;
        COLORREF rest;
        COLORREF focused;
    };
    const Case cases[] = {
        {1, kNormalIcon, kHotIcon},
        {0, kNormalIcon, kNormalIcon},
        {1, kNormalIcon, kHotIcon},
        {2, kNormalIcon, kHotIcon},   // no such set: the shown one stays
        {-1, kNormalIcon, kHotIcon},
    };
    for (const Case& c : cases) {
        button_.ShowIcon(c.set);
        EXPECT_EQ(c.rest, IconMiddle(0)) << c.set;
        EXPECT_EQ(c.focused, IconMiddle(ODS_FOCUS)) << c.set;
    }
    // Disabled: the grey of the shown set's normal icon (teal 0, 160, 160 gives 112).
    button_.ShowIcon(0);
    EXPECT_EQ(RGB(112, 112, 112), IconMiddle(ODS_DISABLED));
}

TEST_F(IconSetFixture, SetIconDropsEveryLoadedSet)
{
    button_.AddIcon(IDI_NORMAL);
    button_.AddIcon(IDI_HOT, IDI_NORMAL);
    button_.ShowIcon(1);
    button_.SetIcon(IDI_HOT);
    EXPECT_EQ(kHotIcon, IconMiddle(0));
    button_.ShowIcon(1);  // gone with the old sets
    EXPECT_EQ(kHotIcon, IconMiddle(0));
    EXPECT_EQ(1, button_.AddIcon(IDI_NORMAL)) << "numbering starts again after the new icon";
    button_.ShowIcon(1);
    EXPECT_EQ(kNormalIcon, IconMiddle(0));
}
