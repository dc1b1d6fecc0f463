// Where the skinning hook draws what it works out itself: a scroll bar's
// thumb (the page scaled to the track, the minimum thumb, page 0, a page that
// covers the range, the position scaled to what the track has left) and a
// vertical trackbar's channel. Expected values worked out by hand from the
// rules, with MulDiv's rounding.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <climits>
#include "CSkinnedTrackbar.h"
#include "SkinPainter.h"

namespace {

struct ThumbCase {
    const char* what;
    int barLength;
    int minimum;   // nMin
    int maximum;   // nMax
    UINT page;
    int position;
    bool control;
    int minimumThumb;
    int pageZeroThumb;
    bool shown;
    int start;
    int length;
};

TEST(ScrollThumb, FollowsTheThumbRule)
{
    // Arrows of 16 pixels; a 100-pixel bar leaves a track of 68.
    const ThumbCase cases[] = {
        {"page scaled, below the minimum thumb", 100, 0, 99, 10, 0, false, 8, 17, true, 16, 8},
        {"position scaled to what the thumb leaves", 100, 0, 99, 10, 45, false, 8, 17, true, 46, 8},
        {"last position ends at the far arrow", 100, 0, 99, 10, 90, false, 8, 17, true, 76, 8},
        {"range that does not start at 0", 100, 10, 109, 10, 55, false, 8, 17, true, 46, 8},
        {"a larger minimum thumb, as on Windows 95", 100, 0, 99, 10, 0, false, 12, 17, true, 16, 12},
        {"page scaled above the minimum", 216, 0, 99, 50, 25, false, 8, 17, true, 62, 92},
        {"scaled thumb rounded up", 216, 0, 99, 33, 10, false, 8, 17, true, 34, 61},
        {"page 0 takes the thumb metric", 100, 0, 100, 0, 50, false, 8, 16, true, 42, 16},
        {"page 0 ignores the minimum", 100, 0, 100, 0, 0, false, 8, 5, true, 16, 5},
        {"window bar whose page covers the range", 100, 0, 9, 10, 0, false, 8, 17, false, 0, 0},
        {"control whose page covers the range", 100, 0, 9, 10, 0, true, 8, 17, true, 16, 67},
        {"window bar too short for the minimum", 40, 0, 99, 1, 50, false, 8, 17, false, 0, 0},
        {"control too short for the minimum", 40, 0, 99, 1, 50, true, 8, 17, true, 16, 8},
        {"empty range", 100, 0, -1, 10, 0, true, 8, 17, false, 0, 0},
        {"range of the whole int", 100, 0, INT_MAX, 0x40000000, 0x40000000, false, 8, 17, true, 50, 34},
    };
    for (const ThumbCase& c : cases) {
        SCOPED_TRACE(c.what);
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        info.nMin = c.minimum;
        info.nMax = c.maximum;
        info.nPage = c.page;
        info.nPos = c.position;
        const SkinPainter::Thumb thumb =
            SkinPainter::ComputeThumb(c.barLength, 16, info, c.control, c.minimumThumb, c.pageZeroThumb);
        EXPECT_EQ(c.shown, thumb.shown);
        if (c.shown) {
            EXPECT_EQ(c.start, thumb.start);
            EXPECT_EQ(c.length, thumb.length);
        }
    }
}

// Windows reports a vertical trackbar's channel lying down: 65 long across,
// 4 wide. It is stood up and centred on the thumb (21 wide at 2), shifted by
// the style. A channel reported upright is taken as it is.
TEST(VerticalTrackbarChannel, StandsUpOnTheThumbByTheStyle)
{
    const RECT thumb = {2, 24, 23, 35};
    const struct {
        const char* what;
        RECT reported;
        LONG style;
        RECT expected;
    } cases[] = {
        {"ticks on the right", {8, 9, 73, 13}, TBS_VERT, {8, 8, 12, 73}},
        {"ticks on the left", {8, 9, 73, 13}, TBS_VERT | TBS_LEFT, {11, 8, 15, 73}},
        {"ticks on both sides", {8, 9, 73, 13}, TBS_VERT | TBS_BOTH, {9, 8, 13, 73}},
        {"both sides and left", {8, 9, 73, 13}, TBS_VERT | TBS_BOTH | TBS_LEFT, {11, 8, 15, 73}},
        {"odd channel width", {8, 9, 73, 14}, TBS_VERT, {8, 8, 13, 73}},
        {"reported upright", {9, 8, 13, 73}, TBS_VERT, {9, 8, 13, 73}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT channel = CSkinnedTrackbar::VerticalChannel(c.reported, thumb, c.style);
        EXPECT_EQ(c.expected.left, channel.left);
        EXPECT_EQ(c.expected.top, channel.top);
        EXPECT_EQ(c.expected.right, channel.right);
        EXPECT_EQ(c.expected.bottom, channel.bottom);
    }
}

}  // namespace
