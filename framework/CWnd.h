#pragma once
#include <windows.h>
#include "FrameworkApi.h"
#include "MessageMap.h"
#include "CString.h"
#include "CRuntimeClass.h"

// One window object per HWND. A process-wide handle map finds the object of a
// handle; messages reach WindowProc, which walks the message maps.
class FW_API CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;
    operator HWND() const { return m_hWnd; }

    // The object attached to a handle, or nullptr.
    static CWnd* FromHandlePermanent(HWND hwnd);

    // The run-time class of the object: its own when its class declares one,
    // else its nearest base's.
    static const CRuntimeClass classCWnd;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

    // Creates a window of a class registered by the framework (or the named class).
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  int x, int y, int width, int height, HWND parent, HMENU menuOrId);
    BOOL SubclassWindow(HWND hwnd);
    HWND UnsubclassWindow();
    virtual BOOL DestroyWindow();

    // The help request of the window (F1 reaches a dialog as WM_HELP); here it does nothing.
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Answers a message reflected by the parent; TRUE when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Thin wrappers over the Win32 calls on m_hWnd.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SetWindowText(const char* text);
    CString GetWindowText() const;
    HWND GetDlgItem(int id) const;
    void SetDlgItemText(int id, const char* text);
    CWnd* GetParent() const;
    HWND GetParentHandle() const;
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void ClientToScreen(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse);
    BOOL KillTimer(UINT_PTR id);
    void SetFont(HFONT font, BOOL redraw = TRUE);
    HFONT GetFont() const;
    HICON SetIcon(HICON icon, BOOL big);
    BOOL SetForegroundWindow();
    HWND SetFocus();

protected:
    // The message handling of this window: the message maps first, then Default.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Looks the message up in the maps; TRUE and the result when a handler took it.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The processing the window would get without this object: its previous
    // procedure (subclassed controls, dialogs) or DefWindowProc.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();
    // Called before an existing control is subclassed onto this object.
    virtual void PreSubclassWindow();
    // The last message handled by this window, for Default().
    const MSG& CurrentMessage() const { return current_; }
    // Whether the message being handled came from the message queue (posted)
    // rather than being sent; known while a PostedMessageWatch of the thread lives
    // (every modal dialog and the application's loop keep one).
    bool CurrentMessageWasPosted() const { return currentPosted_; }
    virtual void PostNcDestroy();
    // Attaches the next window created on this thread to this object; the
    // window then gets every message, WM_NCCREATE included.
    void HookNextCreation();
    static void UnhookCreation();

    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap messageMap;

public:
    // Declared last of the virtual operations, so that the table slots of
    // those before it keep the places they had before it was added.
    virtual const CRuntimeClass* GetRuntimeClass() const;

private:
    static LRESULT CALLBACK StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FrameworkClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Attaches a window being created to this object, which then owns it.
    void AttachCreated(HWND hwnd, WNDPROC previous);
    void Attach(HWND hwnd);
    void Detach();
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    WNDPROC previousProc_;
    bool ownsWindow_;
    MSG current_;
    bool currentPosted_;
    friend class CDialog;
    friend class CWinApp;
};
