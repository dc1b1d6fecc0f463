#pragma once
#include <windows.h>
#include "CString.h"
#include "CWnd.h"

// The application object: one global instance per program. The framework's
// entry point runs InitInstance; when it answers FALSE, ExitInstance runs and
// the process ends without entering the message loop.
class FW_API CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual int Run();

    // Per-user application profile under HKCU\Software\<key>\<application name>.
    void SetRegistryKey(const char* key);
    BOOL GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes);

    HINSTANCE m_hInstance;
    char* m_lpCmdLine;       // the command line after the program name, writable
    int m_nCmdShow;
    CString m_pszAppName;    // the executable's base name
    CString m_pszRegistryKey;
    CWnd* m_pMainWnd;

    static CWinApp* GetApp();
    // Module holding the program's resources (dialogs, strings, icons, bitmaps).
    static HINSTANCE GetResourceHandle();
    // Entry point used by WinMain.
    static int RunApplication(HINSTANCE instance, char* commandLine, int show);

private:
    HKEY OpenSectionKey(const char* section, bool create) const;
};

// Frees a buffer returned by GetProfileBinary.
FW_API void FreeProfileBinary(BYTE* data);
