#pragma once
#include <CFont.h>
#include <CWnd.h>
#include <HaldrexPlugin.h>

// The page of a sample plug-in: a child window of the console's main window,
// white with a thin grey frame and a bold title, on which a derived page puts
// its labels, buttons and lists. Hidden until its plug-in is selected.
class CPluginPage : public CWnd {
public:
    CPluginPage();
    ~CPluginPage() override;

    // Creates the page as a child of the console's main window; the console
    // moves it into place.
    BOOL Create(CWnd* main, const char* title, ConsoleCallbackFn console);

protected:
    // The derived page creates its controls here, in client coordinates.
    virtual void CreateControls() = 0;
    // A notification of one of its controls.
    virtual void OnControl(int id, int notification) {}

    HWND AddLabel(int id, const char* text, int x, int y, int width, int height);
    HWND AddButton(int id, const char* text, int x, int y, int width, int height, DWORD style = BS_PUSHBUTTON);
    HWND AddList(int id, int x, int y, int width, int height);
    void SetItemText(int id, const char* text);
    int Signal(int code, intptr_t data) const;

    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommandMessage(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    HWND AddControl(const char* windowClass, int id, const char* text, DWORD style, int x, int y, int width,
                    int height);

    HFONT font_;      // the main window's, not ours
    CFont titleFont_;
    HBRUSH background_;
    ConsoleCallbackFn console_;
};
