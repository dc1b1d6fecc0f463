/*
 * Creates a pen; Attach deletes the one held before.
 */
#include "CPen.h"

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}
