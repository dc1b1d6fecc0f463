#include "BuildPurchaseUrl.h"
#include <windows.h>
#include <PathJoin.h>
#include "PurchaseAddress.h"

#ifndef HALDREX_TRACKING_BASE
#error "HALDREX_TRACKING_BASE, the scheme and host of the tracking site, is a build setting"
#endif


CString BuildPurchaseUrl(const char* pageWord, const char* programFolder)
{
    char location[PurchaseAddress::kLocationSize] = "";
    char settings[MAX_PATH];
    if (PathJoin::Join(programFolder, "fxzel.ini", settings)) {
        GetPrivateProfileStringA("Affiliate", "Location", PurchaseAddress::kDefaultAffiliate, location,
                                 sizeof location, settings);
    }
    const PurchaseAddress::Affiliate affiliate = PurchaseAddress::Split(location);
    return CString(PurchaseAddress::Compose(HALDREX_TRACKING_BASE, affiliate, pageWord).c_str());
}
