/*
 * Hands the shared palette to a skinned dialog in one call.
 */
#include "ReportingLook.h"
#include <CSkinnedDialog.h>

void ReportingLook::ApplyColors(CSkinnedDialog& dialog)
{
    dialog.SetColors(kBackground, kBorder, kText, kCaptionBar, kCaptionText);
}
