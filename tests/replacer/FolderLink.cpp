/*
 * Makes a symbolic link by running the Unix ln through Wine and removes it with rm, both on paths
 * that Wine translated. Where the translation function does not exist, UnixPath gives an empty
 * string, no command is run and Made is false.
 */
#include "FolderLink.h"
#include <windows.h>
#include <ChildProcess.h>
#include <WindowProbe.h>

FolderLink::FolderLink(const std::string& linkPath, const std::string& target, bool targetIsWindowsPath)
    : link_(linkPath)
{
    unixLink_ = UnixPath(link_);
    const std::string unixTarget = targetIsWindowsPath ? UnixPath(target) : target;
    if (unixLink_.empty() || unixTarget.empty())
        return;
    // With -n an existing link to a folder is itself replaced; followed, it would get the new link
    // inside that folder.
    RunUnix("Z:\\bin\\ln", "-sfn \"" + unixTarget + "\" \"" + unixLink_ + "\"");
}

FolderLink::~FolderLink()
{
    if (!unixLink_.empty())
        RunUnix("Z:\\bin\\rm", "-f \"" + unixLink_ + "\"");
}

bool FolderLink::Made() const
{
    const DWORD wanted = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return !unixLink_.empty() && WindowProbe::WaitUntil([&] {
        const DWORD attributes = GetFileAttributesA(link_.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & wanted) == wanted;
    });
}

std::string FolderLink::UnixPath(const std::string& windowsPath)
{
    // The function is looked up at run time because only Wine's kernel32 exports it.
    typedef char*(CDECL * UnixNameFunction)(LPCWSTR);
    const UnixNameFunction unixName = reinterpret_cast<UnixNameFunction>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
    if (unixName == nullptr)
        return std::string();
    WCHAR wide[MAX_PATH];
    if (MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH) == 0)
        return std::string();
    char* unix = unixName(wide);
    if (unix == nullptr)
        return std::string();
    const std::string path(unix);
    // Wine allocates the name on the process heap, so it is copied first and then freed there.
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

// Wine starts a program of the system below it like any other.
void FolderLink::RunUnix(const std::string& program, const std::string& arguments)
{
    ChildProcess child;
    if (child.Start(program, arguments))
        child.Wait(10000);
}
