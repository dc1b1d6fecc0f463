#pragma once
#include <windows.h>
#include <string>
#include <ScratchFolder.h>

// The suite installed by the build's installer, silently, into a scratch
// program folder; uninstalled again at destruction if a test left it installed.
class InstalledSuite {
public:
    InstalledSuite();
    ~InstalledSuite();
    InstalledSuite(const InstalledSuite&) = delete;
    InstalledSuite& operator=(const InstalledSuite&) = delete;

    // The setup program of this build; empty where makensis was missing.
    static std::string Setup();

    // "setup /S <options> /D=<folder>"; true when it ended with 0.
    bool Install(const std::string& options = "");
    // The registered quiet uninstall command with `options`; waits until the
    // uninstaller has taken its entry out, which is its last step.
    bool Uninstall(const std::string& options = "");
    // Whether the uninstall entry of the product exists.
    static bool Registered();

    // The program folder, with a trailing backslash.
    std::string Folder() const { return folder_.Path(); }
    std::string File(const std::string& name) const { return folder_.File(name); }
    bool Exists(const std::string& name) const;
    std::string Read(const std::string& name) const { return folder_.Read(name); }
    // A key of section "Settings" of an INI file of the program folder.
    std::string Setting(const std::string& file, const std::string& key) const;
    // A key of any section, as the platform's profile reading gives it (outer quotes removed).
    std::string Value(const std::string& file, const std::string& section, const std::string& key) const;

    // The console's Run value, empty when it is missing.
    static std::string RunValue();
    // A shortcut of the product's Start menu folder, and where it points.
    static std::string MenuEntry(const std::string& name);
    static std::string ShortcutTarget(const std::string& link);
    static std::string ShortPath(const std::string& path);

private:
    ScratchFolder folder_{"installed"};
};
