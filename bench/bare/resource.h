/*
 * Resource ids, among them the template BareDialog.cpp opens its dialog from.
 */
#pragma once
#define IDD_BARE 100
#define IDC_BARE_TEXT 1000
