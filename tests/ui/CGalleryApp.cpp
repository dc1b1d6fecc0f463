/*
 * Starts the gallery: the command line is turned into GalleryOptions, which decide between the
 * page of standard controls and the skinned dialog. Either one runs modally inside InitInstance,
 * which returns FALSE on both paths once the window has closed.
 */
#include "CGalleryApp.h"
#include <cstdlib>
#include <cstring>
#include "CControlSkinHook.h"
#include "CGalleryDlg.h"
#include "ControlsPage.h"
#include "resource.h"

CGalleryApp theApp;

namespace {

GalleryOptions ParseOptions(const char* commandLine)
{
    GalleryOptions options;
    CString line = commandLine ? commandLine : "";
    int start = 0;
    // Cuts the line at each blank. Two blanks in a row give an empty word, which matches no option
    // and is skipped like an unknown one.
    while (start < line.GetLength()) {
        int end = line.Find(' ', start);
        if (end < 0) end = line.GetLength();
        CString word = line.Mid(start, end - start);
        start = end + 1;
        const char* text = word;
        if (strncmp(text, "/picture:", 9) == 0) {
            options.pictureMode = strcmp(text + 9, "none") == 0 ? -1 : atoi(text + 9);
        } else if (strcmp(text, "/bitmap:8") == 0) {
            options.pictureId = IDB_PICTURE8;
        } else if (strncmp(text, "/radius:", 8) == 0) {
            options.radius = atoi(text + 8);
        } else if (strcmp(text, "/nocaption") == 0) {
            options.caption = false;
        } else if (strncmp(text, "/at:", 4) == 0) {
            // atoi stops at the comma, so "/at:40,60" gives x 40 and y 60; "/at:40" leaves y at
            // its default of 80.
            options.position.x = atoi(text + 4);
            const char* comma = strchr(text, ',');
            options.position.y = comma ? atoi(comma + 1) : options.position.y;
        } else if (strcmp(text, "/page:controls") == 0) {
            options.controlsPage = true;
        } else if (strncmp(text, "/close-after:", 13) == 0) {
            options.closeAfter = static_cast<UINT>(atoi(text + 13));
        }
    }
    return options;
}

}  // namespace

BOOL CGalleryApp::InitInstance()
{
    const GalleryOptions options = ParseOptions(m_lpCmdLine);
    if (options.controlsPage) {
        // Installed first, so the hook is in place when the page's controls are created.
        CControlSkinHook::Install();
        ControlsPage::Options page;
        page.position = options.position;
        page.closeAfter = options.closeAfter;
        ControlsPage::Run(m_hInstance, page);
        return FALSE;
    }
    CGalleryDlg dialog(options);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // The dialog is a local object, so the pointer must not outlive it.
    m_pMainWnd = nullptr;
    return FALSE;
}
