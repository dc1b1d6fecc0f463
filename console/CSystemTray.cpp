#include "CSystemTray.h"
#include <cstdio>
#include <CWinApp.h>

const CRuntimeClass CSystemTray::classCSystemTray = {"CSystemTray", &CWnd::classCWnd};
const CRuntimeClass* CSystemTray::GetRuntimeClass() const { return &classCSystemTray; }

namespace {

// The record in its first form, the one every version of the shell accepts.
const DWORD kNotifyRecordSize = NOTIFYICONDATAA_V1_SIZE;

// Frees a loaded menu when it goes out of scope.
class LoadedMenu {
public:
    explicit LoadedMenu(HMENU menu) : menu_(menu) {}
    ~LoadedMenu()
    {
        if (menu_) DestroyMenu(menu_);
    }
    LoadedMenu(const LoadedMenu&) = delete;
    LoadedMenu& operator=(const LoadedMenu&) = delete;
    // The popup is destroyed together with the loaded menu, so it must not be used after this
    // object is gone.
    HMENU Popup() const { return menu_ ? GetSubMenu(menu_, 0) : nullptr; }

private:
    HMENU menu_;
};

}  // namespace

CSystemTray::CSystemTray(CWnd& owner)
    : owner_(owner), iconAdded_(FALSE), data_(), defaultItem_(0), defaultByPosition_(TRUE), menuEnabled_(1),
      menuBeingFilled_(nullptr)
{
}

CSystemTray::~CSystemTray()
{
    RemoveIcon();
    DestroyWindow();
}

BOOL CSystemTray::Create(CWnd* parent, UINT callbackMessage, const char* tooltip, HICON icon, UINT id)
{
    if (LOBYTE(LOWORD(GetVersion())) < 4) {
        iconAdded_ = FALSE;
        return FALSE;
    }
    if (!m_hWnd && !CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) return FALSE;

    data_ = NOTIFYICONDATAA();
    data_.cbSize = kNotifyRecordSize;
    data_.hWnd = parent && parent->m_hWnd ? parent->m_hWnd : m_hWnd;
    data_.uID = id;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = callbackMessage;
    data_.hIcon = icon;
    snprintf(data_.szTip, kTooltipSize, "%s", tooltip ? tooltip : "");
    iconAdded_ = Shell_NotifyIconA(NIM_ADD, &data_);
    return iconAdded_;
}

HMENU CSystemTray::LoadTrayMenu() const
{
    return LoadMenuA(CWinApp::GetResourceHandle(), MAKEINTRESOURCEA(data_.uID));
}

BOOL CSystemTray::SetMenuDefaultItem(UINT item, BOOL byPosition)
{
    // The members start as position 0, so a first call with (0, TRUE) returns here without loading
    // the menu.
    if (defaultItem_ == item && defaultByPosition_ == byPosition) return TRUE;
    defaultItem_ = item;
    defaultByPosition_ = byPosition;
    LoadedMenu menu(LoadTrayMenu());
    HMENU popup = menu.Popup();
    if (!popup) return FALSE;
    ::SetMenuDefaultItem(popup, item, byPosition);
    return TRUE;
}

void CSystemTray::RemoveIcon()
{
    // Calls can be repeated: once the icon is removed, the later call from the destructor does
    // nothing.
    if (!iconAdded_) return;
    data_.uFlags = 0;
    Shell_NotifyIconA(NIM_DELETE, &data_);
    iconAdded_ = FALSE;
}

LRESULT CSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // data_ is all zero until Create, and 0 is also WM_NULL, so without that test a null message
    // would pass as a notification.
    if (m_hWnd && data_.uCallbackMessage != 0 && message == data_.uCallbackMessage) {
        return OnTrayNotification(wParam, lParam);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CSystemTray::OnTrayNotification(WPARAM wParam, LPARAM lParam)
{
    if (wParam != data_.uID) return 0;
    HWND target = owner_.m_hWnd;

    if (LOWORD(lParam) == WM_RBUTTONUP) {
        ::SetForegroundWindow(target);
        if (menuEnabled_ == 0) return 0;
        LoadedMenu menu(LoadTrayMenu());
        HMENU popup = menu.Popup();
        if (!popup) return 0;
        ::SetMenuDefaultItem(popup, defaultItem_, defaultByPosition_);
        menuBeingFilled_ = popup;
        ::SendMessageA(target, kMenuTextsMessage, reinterpret_cast<WPARAM>(popup), 0);
        menuBeingFilled_ = nullptr;
        POINT cursor;
        GetCursorPos(&cursor);
        TrackPopupMenu(popup, 0, cursor.x, cursor.y, 0, target, nullptr);
        // Lets the menu close properly when the user clicks elsewhere.
        ::PostMessageA(target, WM_NULL, 0, 0);
    } else if (LOWORD(lParam) == WM_LBUTTONDBLCLK) {
        UINT command = defaultItem_;
        if (defaultByPosition_) {
            LoadedMenu menu(LoadTrayMenu());
            HMENU popup = menu.Popup();
            if (!popup) return 0;
            command = GetMenuItemID(popup, static_cast<int>(defaultItem_));
        }
        ::SendMessageA(target, WM_COMMAND, command, 0);
    }
    return 1;
}
