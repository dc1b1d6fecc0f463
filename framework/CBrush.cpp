/*
 * Creates a solid brush; Attach deletes the one held before.
 */
#include "CBrush.h"

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
