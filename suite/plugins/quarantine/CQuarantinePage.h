#pragma once
#include <string>
#include <vector>
#include "CPluginPage.h"

// The quarantine's page: the files kept away from the system, with buttons to
// restore or delete the chosen one, and what the last scan reported.
class CQuarantinePage : public CPluginPage {
public:
    explicit CQuarantinePage(std::vector<std::string> items);

    void ScanFinished(int threats);

protected:
    void CreateControls() override;
    void OnControl(int id, int notification) override;

private:
    void FillList();

    std::vector<std::string> items_;
};
