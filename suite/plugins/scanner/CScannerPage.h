#pragma once
#include "CPluginPage.h"

// The scanner's page: protection status, the last scan, and a button that
// scans. A finished scan is announced to the other plug-ins.
class CScannerPage : public CPluginPage {
public:
    // Shows when the virus definitions were last checked.
    void DefinitionsChecked();

protected:
    void CreateControls() override;
    void OnControl(int id, int notification) override;
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
};
