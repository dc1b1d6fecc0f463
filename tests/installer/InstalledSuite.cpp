/*
 * Drives the setup program and the uninstaller as child processes and reads back what they left in
 * the registry, the program folder and the Start menu. The uninstall key ties the parts together:
 * it shows whether the product is registered, supplies the uninstall command, and tells the
 * destructor whether the installation is its own. Lookups that fail give empty strings instead of
 * errors.
 */
#include "InstalledSuite.h"
#include <SuiteNames.h>
#include <objbase.h>
#include <shlobj.h>
#include <ChildProcess.h>
#include <WindowProbe.h>

namespace {
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Haldrex";
const DWORD kSetupTime = 120000;

std::string ReadString(HKEY root, const char* key, const char* name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return "";
    char text[1024] = "";
    // One byte is held back, so the text stays terminated even if the stored value has no ending
    // zero.
    DWORD size = sizeof(text) - 1, type = 0;
    const LONG result = RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(opened);
    return result == ERROR_SUCCESS && type == REG_SZ ? std::string(text) : std::string();
}
}  // namespace

InstalledSuite::InstalledSuite() = default;

InstalledSuite::~InstalledSuite()
{
    // InstallLocation is compared with a backslash added, as Folder() ends in one. A product
    // registered for another folder is left alone.
    if (Registered() && ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "InstallLocation") + "\\" == Folder())
        Uninstall("/REMOVESETTINGS");
}

std::string InstalledSuite::Setup()
{
    const std::string setup = ScratchFolder::BuildFolder() + "haldrex-setup.exe";
    return GetFileAttributesA(setup.c_str()) == INVALID_FILE_ATTRIBUTES ? "" : setup;
}

bool InstalledSuite::Install(const std::string& options)
{
    std::string folder = Folder();
    // Drops the trailing backslash, so /D= gets the bare folder.
    folder.pop_back();
    ChildProcess setup;
    // /D takes the rest of the command line, unquoted.
    return setup.Start(Setup(), "/S " + (options.empty() ? "" : options + " ") + "/D=" + folder) && setup.Wait(kSetupTime) && setup.ExitCode() == 0;
}

bool InstalledSuite::Uninstall(const std::string& options)
{
    const std::string command = ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "QuietUninstallString");
    const size_t programEnd = command.find('"', 1);
    if (command.empty() || command[0] != '"' || programEnd == std::string::npos)
        return false;
    const std::string program = command.substr(1, programEnd - 1);
    const std::string arguments = command.substr(programEnd + 1) + (options.empty() ? "" : " " + options);
    ChildProcess uninstaller;
    // The uninstaller runs from a copy in the temporary folder, so that it can
    // remove itself; the program started here ends at once.
    return uninstaller.Start(program, arguments) &&
           WindowProbe::WaitUntil([] { return !Registered(); }, kSetupTime);
}

bool InstalledSuite::Registered()
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

bool InstalledSuite::Exists(const std::string& name) const
{
    return GetFileAttributesA(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string InstalledSuite::Setting(const std::string& file, const std::string& key) const
{
    char value[MAX_PATH] = "";
    // A missing file, section or key reads as empty, just like a key without a value.
    GetPrivateProfileStringA("Settings", key.c_str(), "", value, sizeof(value), File(file).c_str());
    return value;
}

std::string InstalledSuite::Value(const std::string& file, const std::string& section, const std::string& key) const
{
    char value[1024] = "";
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof(value), File(file).c_str());
    return value;
}

std::string InstalledSuite::RunValue()
{
    return ReadString(HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, SuiteNames::kAutoStartValue);
}

std::string InstalledSuite::MenuEntry(const std::string& name)
{
    char programs[MAX_PATH] = "";
    if (!SHGetSpecialFolderPathA(nullptr, programs, CSIDL_COMMON_PROGRAMS, FALSE))
        return "";
    // The path is only put together; whether the shortcut exists shows in ShortcutTarget, which
    // gives an empty string if it cannot load it.
    return std::string(programs) + "\\Haldrex\\" + name;
}

std::string InstalledSuite::ShortcutTarget(const std::string& link)
{
    std::string target;
    CoInitialize(nullptr);
    IShellLinkA* shortcut = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&shortcut)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t wide[MAX_PATH] = L"";
            // IPersistFile takes wide file names, so the ANSI path is converted first.
            MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH);
            char path[MAX_PATH] = "";
            if (SUCCEEDED(file->Load(wide, STGM_READ)) &&
                SUCCEEDED(shortcut->GetPath(path, MAX_PATH, nullptr, 0)))
                target = path;
            file->Release();
        }
        // Both interfaces have to be released before CoUninitialize closes COM on this thread.
        shortcut->Release();
    }
    CoUninitialize();
    return target;
}

std::string InstalledSuite::ShortPath(const std::string& path)
{
    char shortPath[MAX_PATH] = "";
    const DWORD length = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    // 0 means failure, such as a path that does not exist; MAX_PATH or more is the size needed,
    // with no usable text in the buffer.
    return length > 0 && length < MAX_PATH ? std::string(shortPath) : std::string();
}
