/*
 * The resource script and the code must agree on these numbers, or texts and controls are not
 * found.
 */
#pragma once
// Resources of fernix, the upgrade replacer.

#define IDS_MUST_REBOOT             1
#define IDS_OK                      2
#define IDS_CANCEL                  3
#define IDS_LIVE_CAPTION            4

#define IDD_UPGRADEREPLACER_DIALOG  102
#define IDR_MAINFRAME               128
#define IDI_BUTTON                  133

#define IDC_REBOOT_TEXT             1002
