/*
 * Runs a helper program that is given the paths as quoted arguments, then polls until opening each
 * one fails with a sharing violation. Release asks the helper to end through a named event and
 * kills it if it is still there after 10 seconds.
 */
#include "FileLocker.h"
#include <windows.h>
#include <WindowProbe.h>

bool FileLocker::Lock(const std::vector<std::string>& paths, unsigned long timeout)
{
    if (!folder_.CopyFromBuild("standin_locker.exe"))
        return false;
    std::string arguments;
    for (const std::string& path : paths)
        arguments += (arguments.empty() ? "\"" : " \"") + path + "\"";
    if (!child_.Start(folder_.File("standin_locker.exe"), arguments))
        return false;
    return WindowProbe::WaitUntil([&] {
        for (const std::string& path : paths) {
            if (!IsLocked(path))
                return false;
        }
        return true;
    }, timeout);
}

void FileLocker::Release()
{
    if (!child_.Running())
        return;
    // The process id in the name picks out this helper when several run.
    const std::string name = "HaldrexStandinLocker.end." + std::to_string(child_.Id());
    HANDLE end = OpenEventA(EVENT_MODIFY_STATE, FALSE, name.c_str());
    if (end != nullptr) {
        SetEvent(end);
        CloseHandle(end);
    }
    if (!child_.Wait(10000))
        child_.Kill();
}

bool FileLocker::IsLocked(const std::string& path)
{
    // All sharing is allowed here, so a violation comes from the other holder; a missing file
    // gives another error and counts as unlocked.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}
