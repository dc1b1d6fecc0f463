#pragma once
#include <CString.h>

// The purchase address for a page of the vendor's site ("buy"), with the
// affiliate of "Location" in section "Affiliate" of fxzel.ini in the given
// folder (ending with a backslash, or empty). Read once per start; the caller
// owns the text.
CString BuildPurchaseUrl(const char* pageWord, const char* programFolder);

// The purchase address as the link hands it to the browser: what may not stand
// unescaped in a web address percent-encoded, characters of the ANSI code page
// above 127 as their UTF-8 form.
CString PurchaseAddressForOpening(const char* address);
