#pragma once
#include <windows.h>
#include <shellapi.h>
#include <CWnd.h>

// The console's icon in the notification area. Its hidden window receives the
// shell's notifications; a right click opens the first popup of the menu
// resource whose number is the icon's identifier, a double click runs that
// menu's default command. Both go to its owner, the console's main window,
// which is asked for the menu texts first (WM_APP + 16, wParam the popup).
class CSystemTray : public CWnd {
public:
    static const CRuntimeClass classCSystemTray;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const UINT kMenuTextsMessage = WM_APP + 16;
    // The tooltip's room in the notification record, its NUL included.
    static const int kTooltipSize = 64;

    explicit CSystemTray(CWnd& owner);
    ~CSystemTray() override;

    // Creates the hidden window and adds the icon; non-zero when it was added.
    // Notifications go to the parent's window when one is given. A tooltip of
    // 64 characters or more is cut to 63.
    BOOL Create(CWnd* parent, UINT callbackMessage, const char* tooltip, HICON icon, UINT id);
    // Makes the item (a position, or a command id) the menu's default; non-zero
    // when the menu could be loaded or nothing changed.
    BOOL SetMenuDefaultItem(UINT item, BOOL byPosition);
    // 0: a right click shows no menu; any other value: it does.
    void SetMenuEnabled(int value) { menuEnabled_ = value; }
    int MenuEnabled() const { return menuEnabled_; }
    void RemoveIcon();
    BOOL IconAdded() const { return iconAdded_; }
    const char* Tooltip() const { return data_.szTip; }
    // The popup whose texts the owner is being asked for, only while it is
    // asked; a menu notification naming any other menu is not this tray's.
    HMENU MenuBeingFilled() const { return menuBeingFilled_; }

    // The shell's notification for an icon: 0 when it is not this icon's or no
    // menu could be shown, else 1.
    virtual LRESULT OnTrayNotification(WPARAM wParam, LPARAM lParam);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The menu resource numbered by the icon's identifier, or nullptr.
    HMENU LoadTrayMenu() const;

    CWnd& owner_;
    BOOL iconAdded_;
    NOTIFYICONDATAA data_;
    UINT defaultItem_;
    BOOL defaultByPosition_;
    int menuEnabled_;
    HMENU menuBeingFilled_;
};
