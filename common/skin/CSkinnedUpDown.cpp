/*
 * Draws an up-down control as two arrow boxes and passes its hot state on. Beside a buddy the
 * boxes shrink, so that the buddy's frame can run around them. The last step sets the state of the
 * skinned buddy, or else of a skinned parent, and redraws that control if it is enabled.
 */
#include "CSkinnedUpDown.h"
#include <commctrl.h>
#include "SkinPainter.h"

void CSkinnedUpDown::DrawFrame(HDC dc, const RECT& rect)
{
    const LONG style = GetWindowLongA(window_, GWL_STYLE);
    const HWND buddy = reinterpret_cast<HWND>(SendMessageA(window_, UDM_GETBUDDY, 0, 0));
    CSkinnedControl* skinnedBuddy = buddy ? registry_.Find(buddy) : nullptr;
    RECT arrows = rect;
    if (buddy && (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
        const bool left = (style & UDS_ALIGNLEFT) != 0;
        arrows.top += 2;
        arrows.bottom -= 2;
        if (left) {
            arrows.left += 2;
        } else {
            arrows.right -= 2;
        }
        // Continues the inner line of the buddy's frame while the buddy is not hot. In a rectangle
        // 20 high the arrows fill rows 2 to 17 and the lines fall on rows 1 and 18; rows 0 and 19
        // are left alone.
        if (skinnedBuddy && !skinnedBuddy->IsHot()) {
            const int width = rect.right - rect.left;
            const int height = arrows.bottom - arrows.top;
            SkinPainter::Fill(dc, rect.left, arrows.top - 1, width, 1, COLOR_BTNHIGHLIGHT);
            SkinPainter::Fill(dc, rect.left, arrows.bottom, width, 1, COLOR_BTNFACE);
            if (left) {
                SkinPainter::Fill(dc, arrows.left - 1, arrows.top, 1, height, COLOR_BTNHIGHLIGHT);
            } else {
                SkinPainter::Fill(dc, arrows.right, arrows.top, 1, height, COLOR_BTNFACE);
            }
        }
    }

    // Two halves; with an odd length the middle line belongs to neither.
    RECT first = arrows;
    RECT second = arrows;
    if (style & UDS_HORZ) {
        // A width of 21 gives halves of 10: columns 0 to 9 and 11 to 20.
        const int half = (arrows.right - arrows.left) / 2;
        first.right = first.left + half;
        second.left = second.right - half;
    } else {
        const int half = (arrows.bottom - arrows.top) / 2;
        first.bottom = first.top + half;
        second.top = second.bottom - half;
    }
    SkinPainter::ArrowBox(dc, first);
    SkinPainter::ArrowBox(dc, second);

    CSkinnedControl* partner = skinnedBuddy ? skinnedBuddy : registry_.Find(GetParent(window_));
    if (partner) {
        partner->SetHot(IsHot());
        if (IsWindowEnabled(partner->Window())) partner->Redraw();
    }
}
