#pragma once
// The console's main window template and control ids, repeated for the start
// reference so that both make the same windows.
#define IDD_REFERENCE 2000
#define IDC_REF_HELP 2112
#define IDC_REF_MINIMIZE 2113
#define IDC_REF_TEXT 2181
#define IDC_REF_TITLE 2182
#define IDC_REF_NEXT 2183
#define IDC_REF_PREVIOUS 2184
#define IDC_REF_MORE 2185
#define IDC_REF_PAGE 2186
#define IDC_REF_HEADER 2187
