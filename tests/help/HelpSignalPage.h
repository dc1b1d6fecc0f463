#pragma once
#include <CWnd.h>
#include <HaldrexPlugin.h>

// The page of the help panel's test plug-in: on kChooseSectionMessage it sends
// the console signal 31 with the section in wParam; on kFontWeightMessage it
// answers the weight of the font that the main window's control with the id
// in wParam draws its text with.
class HelpSignalPage : public CWnd {
public:
    static const UINT kChooseSectionMessage = WM_APP + 31;
    static const UINT kFontWeightMessage = WM_APP + 32;
    static constexpr const char* kTitle = "help signal page";

    explicit HelpSignalPage(ConsoleCallbackFn console) : console_(console) {}
    BOOL Create(CWnd* main);

protected:
    LRESULT OnChooseSection(WPARAM wParam, LPARAM lParam);
    LRESULT OnFontWeight(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    ConsoleCallbackFn console_;
};
