#pragma once
// Resources of the console.

#define IDD_CONSOLE                 2000
#define IDD_CONFIRM                 2003
#define IDR_TRAY_MENU               2011
#define IDI_CONSOLE                 2054
#define IDB_BACKGROUND              2057
#define IDB_LOGO                    2061
#define IDD_TETHRA_WAIT             2079

#define IDC_BTN_HELP                2112
#define IDC_BTN_MINIMIZE            2113
#define IDC_HELP_TEXT               2181
#define IDC_HELP_TITLE              2182
#define IDC_HELP_NEXT               2183
#define IDC_HELP_PREVIOUS           2184
#define IDC_HELP_MORE               2185
#define IDC_HELP_PAGE               2186
#define IDC_HELP_HEADER             2187

#define IDS_QX_DESKTOP              2500
