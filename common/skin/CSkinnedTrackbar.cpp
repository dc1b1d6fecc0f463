/*
 * Draws a trackbar's channel and thumb from the rectangles the control itself reports. DrawFrame
 * turns a vertical channel upright, shifts both rectangles from client to window coordinates, then
 * frames the channel and, unless TBS_NOTHUMB is set, the thumb. A TBS_BOTH thumb is a plain box;
 * others go to DrawArrowThumb, which plots the outline pixel by pixel.
 */
#include "CSkinnedTrackbar.h"
#include <commctrl.h>
#include "SkinPainter.h"

void CSkinnedTrackbar::DrawFrame(HDC dc, const RECT&)
{
    const LONG style = GetWindowLongA(window_, GWL_STYLE);
    RECT channel = {};
    RECT thumb = {};
    SendMessageA(window_, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageA(window_, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));

    // Done before the shift below, because it swaps the channel's axes and would swap the two
    // offsets with them.
    if (style & TBS_VERT) channel = VerticalChannel(channel, thumb, style);

    // Both rectangles are in client coordinates; the context is the window's.
    RECT window = {};
    POINT client = {0, 0};
    GetWindowRect(window_, &window);
    ClientToScreen(window_, &client);
    OffsetRect(&channel, client.x - window.left, client.y - window.top);
    OffsetRect(&thumb, client.x - window.left, client.y - window.top);
    SkinPainter::DoubleFrame(dc, channel, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_3DLIGHT, COLOR_BTNHIGHLIGHT);

    if (style & TBS_NOTHUMB) return;
    // The outline is only two pixels deep, so the whole thumb rectangle is painted over first.
    SkinPainter::Fill(dc, thumb.left, thumb.top, thumb.right - thumb.left, thumb.bottom - thumb.top, COLOR_BTNFACE);
    if (style & TBS_BOTH) {
        SkinPainter::DoubleFrame(dc, thumb, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
    } else {
        DrawArrowThumb(dc, thumb, style);
    }
}

// TBM_GETCHANNELRECT describes a vertical channel as if it lay flat, so left and right become top
// and bottom. Reported 8..108 by 20..24, with a thumb at 2..22 and neither TBS_LEFT nor TBS_BOTH,
// gives top 8, bottom 108, left 2 + 10 - 2 - 2 = 8 and right 12. A rectangle already upright is
// kept.
RECT CSkinnedTrackbar::VerticalChannel(const RECT& reported, const RECT& thumb, LONG style)
{
    if (reported.bottom - reported.top >= reported.right - reported.left) return reported;
    const int width = reported.bottom - reported.top;
    const int thumbWidth = thumb.right - thumb.left;
    const int adjust = (style & TBS_LEFT) ? 1 : (style & TBS_BOTH) ? -1 : -2;
    RECT upright = {};
    upright.top = reported.left;
    upright.bottom = reported.right;
    upright.left = thumb.left + thumbWidth / 2 - width / 2 + adjust;
    upright.right = upright.left + width;
    return upright;
}

void CSkinnedTrackbar::DrawArrowThumb(HDC dc, const RECT& thumb, LONG style)
{
    // Drawn in thumb coordinates: u across the thumb, v along it towards the
    // point; the point takes half the thumb's width.
    const bool vertical = (style & TBS_VERT) != 0;
    const bool flipped = (style & TBS_TOP) != 0;  // TBS_LEFT for vertical trackbars
    const int across = vertical ? thumb.bottom - thumb.top : thumb.right - thumb.left;
    const int along = vertical ? thumb.right - thumb.left : thumb.bottom - thumb.top;
    if (across < 2 || along < 2) return;
    const int point = across / 2;
    // A thumb 10 across and 20 along has point 5 and body 15; the slanting edges start at v = 15
    // and meet at v = 19 in columns 4 and 5.
    const int body = along - point;
    auto put = [&](int u, int v, int colorIndex) {
        // Drops pixels outside the thumb: body is negative when the thumb is shorter than its
        // point.
        if (u < 0 || u >= across || v < 0 || v >= along) return;
        const int w = flipped ? along - 1 - v : v;
        if (vertical) {
            SkinPainter::Pixel(dc, thumb.left + w, thumb.top + u, colorIndex);
        } else {
            SkinPainter::Pixel(dc, thumb.left + u, thumb.top + w, colorIndex);
        }
    };
    // The back edge faces up or left unless the thumb points that way.
    const int back = flipped ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    for (int inset = 0; inset < 2; ++inset) {
        const int light = inset == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE;
        const int dark = inset == 0 ? COLOR_BTNSHADOW : COLOR_BTNFACE;
        const int backColor = inset == 0 ? back : COLOR_BTNFACE;
        for (int u = inset; u < across - inset; ++u) put(u, inset, backColor);
        for (int v = inset; v < body; ++v) {
            put(inset, v, light);
            put(across - 1 - inset, v, dark);
        }
        for (int k = 0; k < point - inset; ++k) {
            put(k + inset, body + k, light);
            put(across - 1 - k - inset, body + k, dark);
        }
    }
}
