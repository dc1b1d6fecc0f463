/*
 * Numbers that tie the console's code to its resources: dialogs, icons, bitmaps, a tray menu,
 * commands, controls and strings. Tab icons and tab buttons are ranges given by their first and
 * last id.
 */
#pragma once
// Resources of the console.

#define IDD_CONSOLE                 2000
#define IDD_CONFIRM                 2003
#define IDR_TRAY_MENU               2011
#define IDI_CONSOLE                 2054
#define IDB_BACKGROUND              2057
#define IDI_BTN_MINIMIZE            2059
#define IDB_LOGO                    2061
#define IDI_BUTTON                  2069
#define IDI_HELP_HEADER             2076
#define IDI_BTN_HELP                2077
#define IDD_TETHRA_WAIT             2079

// Tab icons: pairs of normal and selected for the first four plug-ins.
#define IDI_TAB_FIRST               2800
// Eight ids, 2800 to 2807, make up the four pairs.
#define IDI_TAB_LAST                2807

// WM_COMMAND carries menu and control ids in the same word, so these must differ from the IDC_
// values wherever one window receives both.
#define ID_TRAY_SHOW                2100
#define ID_TRAY_CLOSE               2101
#define ID_TRAY_EXIT                2102

#define IDC_BTN_HELP                2112
#define IDC_BTN_MINIMIZE            2113
#define IDC_CONFIRM_MESSAGE         2115
#define IDC_HELP_TEXT               2181
#define IDC_HELP_TITLE              2182
#define IDC_HELP_NEXT               2183
#define IDC_HELP_PREVIOUS           2184
#define IDC_HELP_MORE               2185
#define IDC_HELP_PAGE               2186
#define IDC_HELP_HEADER             2187
#define IDC_WAIT_MESSAGE            2191

// Tab buttons of the plug-ins: 10240 + the plug-in's index.
#define IDC_TAB_FIRST               10240
// The range has room for the indexes 0 to 100: index 3 gives 10243.
#define IDC_TAB_LAST                10340

// String tables are stored in blocks of 16 ids: 2500 to 2511 share one block, 2513 begins in the
// next.
#define IDS_QX_DESKTOP              2500
#define IDS_YES                     2504
#define IDS_NO                      2505
#define IDS_BTN_CLOSE               2506
#define IDS_TRAY_CLOSE              2510
#define IDS_TRAY_EXIT               2511
#define IDS_TRAY_SHOW               2513
#define IDS_EXIT_CAPTION            2514
#define IDS_EXIT_MSG                2515
#define IDS_BTN_HELPTAB             2546
#define IDS_BTN_MOREHELP            2547
#define IDS_STC_HELP_PAGE           2548
#define IDS_BTN_HELP                2549
#define IDS_STC_WAITFORTETHRA       2561
#define IDS_STC_BTNABORT            2562
