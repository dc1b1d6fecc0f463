#pragma once
#include <CString.h>

// The purchase address for a page of the vendor's site ("buy"), with the
// affiliate of "Location" in section "Affiliate" of fxzel.ini in the given
// folder (ending with a backslash, or empty). Read once per start; the caller
// owns the text.
CString BuildPurchaseUrl(const char* pageWord, const char* programFolder);
