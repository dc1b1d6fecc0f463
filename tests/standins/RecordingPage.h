#pragma once
#include <CWnd.h>

// The recording plug-in's page: a child window of the console's main window,
// titled with the plug-in's name, filled with one colour so a test can find
// it on the screen.
class RecordingPage : public CWnd {
public:
    RecordingPage(COLORREF color) : color_(color) {}
    BOOL Create(CWnd* parent, const char* title);

protected:
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    COLORREF color_;
};
