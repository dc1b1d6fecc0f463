#pragma once
#include <windows.h>

// The system's own record of the file a process was started from. What a
// process says of itself (its loader list, its process parameters) it can
// overwrite; this record it cannot. Vista on answer QueryFullProcessImageNameA,
// XP answers GetProcessImageFileNameA of the process status library in the
// device form ("\Device\HarddiskVolume1\..."), which is mapped back to its
// drive letter. Older systems have neither.
class SystemImageQuery {
public:
    // Which of the system's functions may be used; the device form alone lets
    // the XP way be tried on newer systems.
    enum class Ways { All, DeviceFormOnly };

    explicit SystemImageQuery(Ways ways = Ways::All);
    ~SystemImageQuery();
    SystemImageQuery(const SystemImageQuery&) = delete;
    SystemImageQuery& operator=(const SystemImageQuery&) = delete;

    // Whether this system keeps a record that can be asked. Where it does, its
    // answer is final: a process whose record cannot be read has no known path.
    bool IsAvailable() const;
    // The full path, drive form, of the executable of processId (MAX_PATH characters).
    bool ProcessPath(DWORD processId, char* path);

    // Maps "\Device\...\x.exe" to "C:\...\x.exe" through the drives' device names.
    static bool DeviceToDrivePath(const char* devicePath, char* path);

private:
    typedef BOOL(WINAPI* FullNameFunction)(HANDLE, DWORD, LPSTR, PDWORD);
    typedef DWORD(WINAPI* DeviceNameFunction)(HANDLE, LPSTR, DWORD);

    HMODULE psapi_;
    FullNameFunction fullName_;
    DeviceNameFunction deviceName_;
};
