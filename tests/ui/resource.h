/*
 * Gives the dialogs, icons, pictures and controls of a test program their numbers. It holds only
 * preprocessor lines, so a resource script can include it as well as C++ code. Controls take a
 * block of a hundred per group, from 1001 up to 1332, and no number appears twice.
 */
#pragma once
// Resources and controls of the look gallery; the tests use the same numbers.

#define IDD_GALLERY 100

// Resource numbers must differ only within one resource type, while control numbers must differ
// within one dialog.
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

// The page of standard controls that the skinning hook frames, and some it leaves alone.
#define IDD_CONTROLS 110

// The numbers run without a gap from 1301 to 1332, so the next free one in this block is 1333.
#define IDC_HK_EDIT 1301
#define IDC_HK_EDIT_PLAIN 1302
#define IDC_HK_EDIT_SPIN 1303
#define IDC_HK_SPIN 1304
#define IDC_HK_UPDOWN 1305
#define IDC_HK_HOTKEY 1306
#define IDC_HK_ADDRESS 1307
#define IDC_HK_COMBO 1308
#define IDC_HK_COMBO_SIMPLE 1309
#define IDC_HK_DATE 1310
#define IDC_HK_DATE_UPDOWN 1311
#define IDC_HK_LIST 1312
#define IDC_HK_LIST_FULL 1313
#define IDC_HK_LISTVIEW 1314
#define IDC_HK_TREE 1315
#define IDC_HK_SCROLL_H 1316
#define IDC_HK_SCROLL_FULL 1317
#define IDC_HK_SCROLL_V 1318
#define IDC_HK_SIZEGRIP 1319
#define IDC_HK_TRACK 1320
#define IDC_HK_TRACK_BOTH 1321
#define IDC_HK_TRACK_VERT 1322
#define IDC_HK_HEADER 1323
#define IDC_HK_HEADER_PLAIN 1324
#define IDC_HK_TOOLBAR 1325
#define IDC_HK_TOOLBAR_FLAT 1326
#define IDC_HK_BUTTON 1327
#define IDC_HK_CHECK 1328
#define IDC_HK_RADIO 1329
#define IDC_HK_TAB 1330
#define IDC_HK_STATIC 1331
#define IDC_HK_LATE 1332
