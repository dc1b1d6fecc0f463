#pragma once
#include <windows.h>
#include <CString.h>

class ProfileFile;

// What the application object works out once and hands to the popup's dialog.
struct NewsPopupValues {
    static const DWORD kFirstCheckMs = 60000;          // one minute after the start
    static const DWORD kRecheckMs = 10800000;          // then every three hours
    static const DWORD kTestFirstCheckMs = 10000;      // the same with "-test"
    static const DWORD kTestRecheckMs = 60000;

    CString programFolder;      // ends with a backslash, or empty
    CString purchaseAddress;    // opened by the purchase link
    const ProfileFile* texts = nullptr;  // pellow.ini, the interface texts; may be none
    DWORD firstCheckMs = kFirstCheckMs;
    DWORD recheckMs = kRecheckMs;
};
