/*
 * Builds a plain Win32 dialog full of standard controls, either modeless through Create or modal
 * through Run. Both register the control classes first and pass a PageStart to Procedure, which on
 * WM_INITDIALOG notes the kind of dialog, places the page, fills the controls and adds one more
 * edit field. The noted kind is needed again at the end, because a modal and a modeless dialog are
 * closed by different calls. The optional timer goes through the same WM_CLOSE as a user's close.
 */
#include "ControlsPage.h"
#include <commctrl.h>
#include <initializer_list>
#include "resource.h"

namespace {

const UINT_PTR kCloseTimer = 1;

// Lives on the stack of Create or Run and is handed over by address. WM_INITDIALOG arrives while
// that call is still in progress, so Procedure may read it there but must not keep the pointer.
struct PageStart {
    ControlsPage::Options options;
    bool modal;
};

// Has to run before the dialog is created: a template that names an unregistered window class
// fails to open. dwSize tells the library which version of the structure it gets.
void InitControlClasses()
{
    INITCOMMONCONTROLSEX classes = {};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES | ICC_BAR_CLASSES;
    InitCommonControlsEx(&classes);
}

// The maximum is part of the range, and the page size shortens the way the thumb can go: the last
// position is maximum - page + 1. With 99 and 10 that is 90; with 9 and 10 the page covers the
// whole range and only 0 is left.
void SetBar(HWND bar, int maximum, UINT page, int position)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = page;
    info.nPos = position;
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

void AddHeaderItems(HWND header)
{
    const char* names[] = {"Name", "Size", "Type"};
    const int widths[] = {60, 40, 40};
    for (int i = 0; i < 3; ++i) {
        HDITEMA item = {};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        // The structure serves reading as well as writing, so its text pointer is not const; an
        // insert only reads the text.
        item.pszText = const_cast<char*>(names[i]);
        item.cxy = widths[i];
        item.fmt = HDF_LEFT | HDF_STRING;
        SendMessageA(header, HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

}  // namespace

// Returns null when the dialog cannot be created. The page is shown without taking the activation,
// and UpdateWindow has its pending painting done before the caller goes on.
HWND ControlsPage::Create(HINSTANCE module, const Options& options)
{
    InitControlClasses();
    PageStart start = {options, false};
    HWND page = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, Procedure,
                                   reinterpret_cast<LPARAM>(&start));
    if (page) {
        ShowWindow(page, SW_SHOWNOACTIVATE);
        UpdateWindow(page);
    }
    return page;
}

// Blocks until the page closes and then returns the value given to EndDialog, which is IDCANCEL.
INT_PTR ControlsPage::Run(HINSTANCE module, const Options& options)
{
    InitControlClasses();
    PageStart start = {options, true};
    return DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_CONTROLS), nullptr, Procedure,
                           reinterpret_cast<LPARAM>(&start));
}

INT_PTR CALLBACK ControlsPage::Procedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const PageStart* start = reinterpret_cast<const PageStart*>(lParam);
        // Remembers for WM_CLOSE whether the page is modal, as the PageStart is gone by then.
        SetWindowLongPtrA(page, DWLP_USER, start->modal ? 1 : 0);
        SetWindowPos(page, nullptr, start->options.position.x, start->options.position.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Fill(page);
        AddLateEdit(page);
        if (start->options.closeAfter) SetTimer(page, kCloseTimer, start->options.closeAfter, nullptr);
        return TRUE;
    }
    case WM_TIMER:
        if (wParam != kCloseTimer) return FALSE;
        KillTimer(page, kCloseTimer);
        PostMessageA(page, WM_CLOSE, 0, 0);
        return TRUE;
    case WM_CLOSE:
        // EndDialog finishes only a modal dialog; a modeless one would merely be hidden by it and
        // has to be destroyed.
        if (GetWindowLongPtrA(page, DWLP_USER)) {
            EndDialog(page, IDCANCEL);
        } else {
            DestroyWindow(page);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void ControlsPage::Fill(HWND page)
{
    auto item = [page](int id) { return GetDlgItem(page, id); };

    for (const char* name : {"Afghanistan", "Albania", "Algeria", "Andorra", "Angola"}) {
        SendMessageA(item(IDC_HK_COMBO), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendMessageA(item(IDC_HK_COMBO_SIMPLE), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // The names are in alphabetical order, so index 1 is Albania whether or not the box sorts its
    // entries.
    SendMessageA(item(IDC_HK_COMBO), CB_SETCURSEL, 1, 0);
    for (int i = 1; i <= 20; ++i) {
        char text[32];
        wsprintfA(text, "Line %d", i);
        SendMessageA(item(IDC_HK_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    for (const char* text : {"One", "Two"}) {
        SendMessageA(item(IDC_HK_LIST_FULL), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }

    HWND list = item(IDC_HK_LISTVIEW);
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 80;
    column.pszText = const_cast<char*>("File");
    // In report view, text appears only under a column, so one is added before the rows.
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 3; ++i) {
        char text[32];
        wsprintfA(text, "file%d.txt", i + 1);
        LVITEMA row = {};
        row.mask = LVIF_TEXT;
        row.iItem = i;
        row.pszText = text;
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row));
    }

    HWND tree = item(IDC_HK_TREE);
    TVINSERTSTRUCTA root = {};
    root.hParent = TVI_ROOT;
    root.hInsertAfter = TVI_LAST;
    root.item.mask = TVIF_TEXT;
    root.item.pszText = const_cast<char*>("Quarantine");
    HTREEITEM parent = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&root)));
    // The copy keeps the mask and the insert position; only the parent and the text differ. The
    // parent's handle is known only after it was inserted.
    TVINSERTSTRUCTA leaf = root;
    leaf.hParent = parent;
    leaf.item.pszText = const_cast<char*>("sample.exe");
    SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&leaf));
    // Comes after the leaf, because an item without children has nothing to expand.
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));

    SetBar(item(IDC_HK_SCROLL_H), 99, 10, 30);
    SetBar(item(IDC_HK_SCROLL_FULL), 9, 10, 0);
    SetBar(item(IDC_HK_SCROLL_V), 50, 0, 10);

    for (int id : {IDC_HK_TRACK, IDC_HK_TRACK_BOTH, IDC_HK_TRACK_VERT}) {
        // The range goes first, since a position is clipped to the range in force.
        SendMessageA(item(id), TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
        SendMessageA(item(id), TBM_SETPOS, TRUE, 3);
    }

    AddHeaderItems(item(IDC_HK_HEADER));
    AddHeaderItems(item(IDC_HK_HEADER_PLAIN));
    FillToolbar(item(IDC_HK_TOOLBAR));
    FillToolbar(item(IDC_HK_TOOLBAR_FLAT));

    for (const char* text : {"Scan", "Quarantine"}) {
        TCITEMA tab = {};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<char*>(text);
        // Inserting at the current count appends: the first tab gets index 0, the second 1.
        const int count = static_cast<int>(SendMessageA(item(IDC_HK_TAB), TCM_GETITEMCOUNT, 0, 0));
        SendMessageA(item(IDC_HK_TAB), TCM_INSERTITEMA, count, reinterpret_cast<LPARAM>(&tab));
    }
    CheckDlgButton(page, IDC_HK_CHECK, BST_CHECKED);
}

void ControlsPage::FillToolbar(HWND toolbar)
{
    // The toolbar needs the size of TBBUTTON before any button is added, as it tells the versions
    // of the structure apart by it.
    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // With HINST_COMMCTRL the bitmap comes from the common controls library. It is the first one
    // added, so the STD_ values can serve directly as image indexes.
    TBADDBITMAP bitmaps = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    SendMessageA(toolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&bitmaps));
    // A plain button, a checked one, a separator and a disabled one.
    TBBUTTON buttons[4] = {};
    buttons[0].iBitmap = STD_FILENEW;
    buttons[0].idCommand = 1;
    buttons[0].fsState = TBSTATE_ENABLED;
    buttons[0].fsStyle = TBSTYLE_BUTTON;
    buttons[1].iBitmap = STD_FILEOPEN;
    buttons[1].idCommand = 2;
    buttons[1].fsState = TBSTATE_ENABLED | TBSTATE_CHECKED;
    buttons[1].fsStyle = TBSTYLE_CHECK;
    buttons[2].fsStyle = TBSTYLE_SEP;
    buttons[3].iBitmap = STD_FILESAVE;
    buttons[3].idCommand = 3;
    buttons[3].fsState = 0;
    buttons[3].fsStyle = TBSTYLE_BUTTON;
    SendMessageA(toolbar, TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons));
}

void ControlsPage::AddLateEdit(HWND page)
{
    // In dialog units, which MapDialogRect turns into pixels by the page's font, so the field
    // keeps its place among the template's controls.
    RECT place = {250, 214, 330, 226};
    MapDialogRect(page, &place);
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "Late", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                place.left, place.top, place.right - place.left, place.bottom - place.top, page,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_HK_LATE)), GetModuleHandleA(nullptr),
                                nullptr);
    // A window made by hand does not get the dialog's font as the template's controls do, so it is
    // passed on here.
    SendMessageA(edit, WM_SETFONT, SendMessageA(page, WM_GETFONT, 0, 0), FALSE);
}
