#pragma once
#include <string>
#include <ScratchFolder.h>

// A scratch installation for one test: the program folder with the replacer and
// its libraries, a product folder named in live.ini, and a folder outside both.
class ReplacerInstall {
public:
    // The replacer is copied under exeName (a per-program Windows version needs a name of its own).
    explicit ReplacerInstall(const std::string& exeName = "fernix.exe");
    ReplacerInstall(const ReplacerInstall&) = delete;
    ReplacerInstall& operator=(const ReplacerInstall&) = delete;

    // live.ini: section "Settings" naming the product folder, followed by
    // settingsLines (each ending in CR LF) and then by moreSections.
    void WriteSettings(const std::string& settingsLines = "", const std::string& moreSections = "") const;
    std::string ReadSettings() const { return program.Read("live.ini"); }

    // The console with a settings file of its own, in the program folder.
    bool InstallConsole() const;
    // A copy of a program of the build (a stand-in) in one of the folders; its full path.
    std::string InstallCopy(const ScratchFolder& folder, const std::string& buildName,
                            const std::string& name) const;
    // Writes a file below a folder, creating the folders on its way.
    static bool Put(const ScratchFolder& folder, const std::string& relative, const std::string& bytes);
    static bool Exists(const ScratchFolder& folder, const std::string& relative);

    std::string Replacer() const { return program.File(exeName_); }
    std::string Console() const { return program.File("tolvane.exe"); }
    // The product folder as live.ini names it, without trailing backslash.
    std::string ProductFolder() const;
    // A new file for the trace of one run. Programs that the replacer starts
    // under Wine hold its standard output open until they end, so the file
    // lives as long as the installation, past the end of those programs.
    std::string NewTraceFile() const;

    ScratchFolder program{"fxprog"};
    ScratchFolder product{"fxprod"};
    ScratchFolder elsewhere{"fxelse"};

private:
    std::string exeName_;
    ScratchFolder traces_{"fxtrace"};
    mutable int traceCount_ = 0;
};
