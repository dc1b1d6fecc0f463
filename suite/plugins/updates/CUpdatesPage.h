#pragma once
#include "CPluginPage.h"

// The updates page: the size of the backup kept of the previous version, the
// console's start with Windows, and a check for new virus definitions that the
// other plug-ins hear about.
class CUpdatesPage : public CPluginPage {
public:
    CUpdatesPage(int backupSize, bool startsWithWindows);

protected:
    void CreateControls() override;
    void OnControl(int id, int notification) override;

private:
    int backupSize_;
    bool startsWithWindows_;
};
