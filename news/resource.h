/*
 * Numbers that tie the popup's code to its strings, dialog, images and controls; 133 and 134 each
 * serve a string and an icon-range resource, since types are numbered separately.
 */
#pragma once
// Resources of pellow, the news popup.

#define IDS_CANCEL          132
#define IDS_SHOW            133
#define IDS_TITLE           134
#define IDS_BUYHALDREX      135

#define IDD_NEWS_DIALOG     102
#define IDB_LOGO            131
#define IDR_MAINFRAME       133
#define IDI_CLOSE           134

#define IDC_PICTURE         1000
#define IDC_NEVER_SHOW      1002
#define IDC_BUY             1003
#define IDC_HEADER          1004
#define IDC_BODY            1005
#define IDC_LINK            1006
