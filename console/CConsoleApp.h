#pragma once
#include <CWinApp.h>
#include <InstanceMutex.h>

class CConsoleDlg;

// The console's application object: computes the process-wide values, keeps
// the console single-instance and runs the main window for the life of the process.
class CConsoleApp : public CWinApp {
public:
    CConsoleApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

    static CConsoleApp& Instance();
    // Program folder, settings path and product name, from the running executable.
    void ComputeProcessValues();

    const char* ProgramFolder() const { return programFolder_; }
    const char* SettingsPath() const { return settingsPath_; }
    const char* ProductName() const { return productName_; }
    int TraceLevel() const { return traceLevel_; }
    CConsoleDlg* MainDialog() const { return mainDialog_; }
    void SetMainDialog(CConsoleDlg* dialog) { mainDialog_ = dialog; }

private:
    void ReadCommandLine();
    void ComputePaths();
    void ReadProductName();
    void HandOverToRunningConsole();

    char programFolder_[MAX_PATH];
    char settingsPath_[MAX_PATH];
    char productName_[MAX_PATH];
    int traceLevel_;
    bool stopRequested_;
    // Held until the process ends, so later starts see this console.
    InstanceMutex instanceMutex_;
    CConsoleDlg* mainDialog_;
};
