/*
 * Numbers the gallery's resources and controls in separate blocks by kind: 100 for the dialog, 201
 * on for icons, 301 on for bitmaps, then buttons from 1001, labels and links from 1101 and edits
 * from 1201.
 */
#pragma once
// Resources and controls of the look gallery; the tests use the same numbers.

#define IDD_GALLERY 100

#define IDI_STRIPES 201
#define IDI_HOT 202
#define IDI_NORMAL 203
#define IDI_CLOSE 204

#define IDB_PICTURE24 301
#define IDB_PICTURE8 302

#define IDC_BTN_ONE 1001
#define IDC_BTN_TWO 1002
#define IDC_BTN_DISABLED 1003
#define IDC_BTN_CLOSE 1004
#define IDC_BTN_LEFT 1005
#define IDC_BTN_RIGHT 1006
#define IDC_BTN_TOP 1007
#define IDC_BTN_BOTTOM 1008
#define IDC_BTN_MULTI 1009

#define IDC_LBL_PLAIN 1101
#define IDC_LBL_BOLD 1102
#define IDC_LBL_WRAP 1103
#define IDC_LBL_CENTER 1104
#define IDC_LBL_ICON 1105
#define IDC_LNK_WEB 1106
#define IDC_LNK_BARE 1107
#define IDC_LNK_UNSAFE 1108

#define IDC_EDIT 1201
#define IDC_EDIT_READONLY 1202
#define IDC_EDIT_DISABLED 1203
