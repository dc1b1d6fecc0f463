/*
 * Runs a program around one registered application object. The constructor records the object in a
 * file-level pointer; RunApplication fills in its start-up fields, then calls InitInstance and, if
 * that succeeds, Run. The profile methods store binary values in the registry under a path made
 * from the registry key and the application name, so they fail until SetRegistryKey has supplied a
 * key.
 */
#include "CWinApp.h"
#include "PostedMessageWatch.h"
#include <commctrl.h>

namespace {
CWinApp* application = nullptr;
}

CWinApp::CWinApp()
    : m_hInstance(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL), m_pMainWnd(nullptr)
{
    application = this;
}

CWinApp::~CWinApp()
{
    // Destroying an object that is no longer the registered one must not clear the pointer to its
    // successor.
    if (application == this) application = nullptr;
}

CWinApp* CWinApp::GetApp() { return application; }

HINSTANCE CWinApp::GetResourceHandle()
{
    return application && application->m_hInstance ? application->m_hInstance : GetModuleHandleA(nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run()
{
    // Has to outlive the loop, because its hook is what lets windows tell posted messages from
    // sent ones.
    PostedMessageWatch postedMessages;
    MSG msg;
    // GetMessageA answers 0 for WM_QUIT and -1 on an error; both end the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return ExitInstance();
}

int CWinApp::RunApplication(HINSTANCE instance, char* commandLine, int show)
{
    if (!application) return -1;
    application->m_hInstance = instance;
    application->m_lpCmdLine = commandLine;
    application->m_nCmdShow = show;

    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* name = strrchr(path, '\\');
    name = name ? name + 1 : path;
    // Cuts at the last dot only: "C:\Tools\my.tool.exe" becomes "my.tool". This is set before
    // InitInstance so that profile calls made there find their path.
    if (char* dot = strrchr(name, '.')) *dot = '\0';
    application->m_pszAppName = name;

    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    if (!application->InitInstance()) {
        // InitInstance may have created the main window before refusing, so the window goes before
        // ExitInstance runs.
        if (application->m_pMainWnd && application->m_pMainWnd->m_hWnd) {
            application->m_pMainWnd->DestroyWindow();
        }
        return application->ExitInstance();
    }
    return application->Run();
}

void CWinApp::SetRegistryKey(const char* key) { m_pszRegistryKey = key ? key : ""; }

HKEY CWinApp::OpenSectionKey(const char* section, bool create) const
{
    if (m_pszRegistryKey.IsEmpty()) return nullptr;
    CString path = CString("Software\\") + m_pszRegistryKey + "\\" + m_pszAppName;
    if (section && *section) path += CString("\\") + section;
    HKEY key = nullptr;
    LONG status = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0,
                                           KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                         : RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

BOOL CWinApp::GetProfileBinary(const char* section, const char* entry, BYTE** data, UINT* bytes)
{
    if (!data || !bytes) return FALSE;
    *data = nullptr;
    *bytes = 0;
    HKEY key = OpenSectionKey(section, false);
    if (!key) return FALSE;
    DWORD type = 0;
    DWORD size = 0;
    BOOL ok = FALSE;
    // The first query fetches only type and size, so the buffer can be allocated to fit. A value
    // of another type or of zero length counts as absent.
    if (RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_BINARY && size > 0) {
        BYTE* buffer = new BYTE[size];
        if (RegQueryValueExA(key, entry, nullptr, &type, buffer, &size) == ERROR_SUCCESS) {
            *data = buffer;
            *bytes = size;
            ok = TRUE;
        } else {
            delete[] buffer;
        }
    }
    RegCloseKey(key);
    return ok;
}

// Kept beside the new[] above so that allocation and release use the same module's heap.
void FreeProfileBinary(BYTE* data) { delete[] data; }

BOOL CWinApp::WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT bytes)
{
    HKEY key = OpenSectionKey(section, true);
    if (!key) return FALSE;
    LONG status = RegSetValueExA(key, entry, 0, REG_BINARY, data, bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}
