/*
 * Builds the address behind the purchase link in two steps. BuildPurchaseUrl composes it from the
 * affiliate setting, and PurchaseAddressForOpening later escapes that text, handing
 * PurchaseAddress the system's ANSI conversion as its decoder.
 */
#include "BuildPurchaseUrl.h"
#include <windows.h>
#include <PathJoin.h>
#include "PurchaseAddress.h"
#include <string>
#include <vector>

#ifndef HALDREX_TRACKING_BASE
#error "HALDREX_TRACKING_BASE, the scheme and host of the tracking site, is a build setting"
#endif

namespace {

// The system's own conversion from the ANSI code page, also for the double-byte
// ones, where a trail byte may look like an ASCII character.
std::u16string DecodeAnsi(const std::string& ansi)
{
    const int length = static_cast<int>(ansi.size());
    // This call only measures. The length is passed explicitly, so no terminator is counted, and
    // empty input gives 0 and with it an empty string.
    const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
    if (units <= 0) return std::u16string();
    std::vector<wchar_t> wide(static_cast<size_t>(units));
    if (MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), units) != units) return std::u16string();
    return std::u16string(wide.begin(), wide.end());
}

}  // namespace

CString BuildPurchaseUrl(const char* pageWord, const char* programFolder)
{
    // Stays empty when the path does not fit; Split then falls back to the default affiliate.
    char location[PurchaseAddress::kLocationSize] = "";
    char settings[MAX_PATH];
    if (PathJoin::Join(programFolder, "fxzel.ini", settings)) {
        GetPrivateProfileStringA("Affiliate", "Location", PurchaseAddress::kDefaultAffiliate, location,
                                 sizeof location, settings);
    }
    const PurchaseAddress::Affiliate affiliate = PurchaseAddress::Split(location);
    return CString(PurchaseAddress::Compose(HALDREX_TRACKING_BASE, affiliate, pageWord).c_str());
}

CString PurchaseAddressForOpening(const char* address)
{
    return CString(PurchaseAddress::EncodeForOpening(address ? address : "", DecodeAnsi).c_str());
}
