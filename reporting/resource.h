/*
 * Numbers by which the code addresses the program's resources, in separate ranges: 102 to 135 for
 * dialogs and images, 201 to 207 for strings, 1000 to 1004 for controls. Code and resource script
 * must agree on them.
 */
#pragma once
// Resources of ombrix, the reporting settings program.

#define IDD_OMBRIX_DIALOG           102
#define IDR_MAINFRAME               131
#define IDB_SEPARATOR               132
#define IDI_BUTTON                  133
#define IDB_LOGO                    134
#define IDD_MESSAGE                 135

#define IDS_OMBRIX_ENABLE           201
#define IDS_OMBRIX_SELECT           202
#define IDS_OMBRIX_EXPLAIN          203
#define IDS_OMBRIX_ERROR            204
#define IDS_OMBRIX_OTHER            205
#define IDS_OMBRIX_MSG_CAPTION      206
#define IDS_OK                      207

#define IDC_ENABLE                  1000
#define IDC_SELECT_LABEL            1001
#define IDC_COUNTRY                 1002
#define IDC_EXPLAIN                 1003
#define IDC_MESSAGE                 1004
