/*
 * Creates rectangular and round-cornered regions; Attach deletes the region held before.
 */
#include "CRgn.h"

BOOL CRgn::CreateRectRgnIndirect(const RECT& rect) { return Attach(::CreateRectRgnIndirect(&rect)); }

BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    return Attach(::CreateRoundRectRgn(left, top, right, bottom, ellipseWidth, ellipseHeight));
}
