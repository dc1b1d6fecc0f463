// The installer and the uninstaller of the build, run silently under Wine as a
// scripted installation would: files, the Run value, the Start menu, and the
// uninstallation of a running suite.
#include <gtest/gtest.h>
#include <SuiteNames.h>
#include <windows.h>
#include <fstream>
#include <regex>
#include <string>
#include <vector>
#include <ChildProcess.h>
#include <FileLocker.h>
#include <RegistryValueGuard.h>
#include <TestPaths.h>
#include <WindowProbe.h>
#include "InstalledSuite.h"
#include "SuiteProbe.h"
#include "SuiteService.h"

namespace {

const char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";
const DWORD kProgramStart = 30000;
const DWORD kProgramEnd = 30000;

std::vector<std::string> BuildList(const std::string& name)
{
    std::ifstream list(ScratchFolder::BuildFolder() + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

std::string Windows(std::string path)
{
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    return path;
}

// The delayed operations are pairs of a source and a target; an empty target removes the source.
bool ScheduledForRemoval(const RegistryValueGuard& renames, const std::string& path)
{
    DWORD type = 0;
    std::vector<BYTE> bytes;
    if (!renames.Read(&type, &bytes) || type != REG_MULTI_SZ)
        return false;
    const std::string value(bytes.begin(), bytes.end());
    size_t at = 0;
    auto next = [&] {
        const size_t end = value.find('\0', at);
        const std::string text = value.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? value.size() : end + 1;
        return text;
    };
    while (at < value.size()) {
        const std::string source = next();
        const std::string target = next();
        if (source.empty())
            return false;
        if (target.empty() && source.size() >= path.size() &&
            TestPaths::Lower(source.substr(source.size() - path.size())) == TestPaths::Lower(path))
            return true;
    }
    return false;
}

class Installer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (InstalledSuite::Setup().empty())
            GTEST_SKIP() << "needs makensis: no haldrex-setup.exe in the build";
        ASSERT_FALSE(InstalledSuite::Registered()) << "the product is installed in this prefix already";
        ASSERT_TRUE(suite_.Install());
    }

    void TearDown() override { service_.Stop(); }

    // A program of the installation, started as a user starts it.
    // The services run first, so that the console's wait for them ends at once.
    bool StartConsole(ChildProcess* console, const std::string& program)
    {
        return service_.Start() && console->Start(program, "") &&
               WindowProbe::WaitUntil([&] { return SuiteProbe::ConsoleWindow(console->Id()) != nullptr; }, kProgramStart);
    }

    RegistryValueGuard runValue_{HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, SuiteNames::kAutoStartValue};
    InstalledSuite suite_;
    ScratchFolder services_{"services"};
    SuiteService service_{services_.Path(), "haldrexsvc_" + std::to_string(GetCurrentProcessId()) + ".exe"};
};

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(Installer, SilentInstallPutsEveryFileInPlace)
{
    const std::vector<std::string> modules = BuildList("shipped-modules.txt");
    ASSERT_FALSE(modules.empty());
    for (const std::string& module : modules) {
        ASSERT_TRUE(suite_.Exists(module)) << module;
        EXPECT_EQ(FileBytes(ScratchFolder::BuildFolder() + module), suite_.Read(module)) << module;
    }
    const std::vector<std::string> files = BuildList("shipped-files.txt");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
        EXPECT_TRUE(suite_.Exists(Windows(file))) << file;
    EXPECT_TRUE(suite_.Exists("uninstall.exe"));

    // The console starts at log-on from its short path: the scratch folder
    // "haldrex-installed-<number>" is "HALDRE~<n>" on Windows and "HALD~<hash>"
    // under Wine, and the path leads to the installed console.
    const std::string run = InstalledSuite::RunValue();
    const std::regex shortForm(R"(.*\\HALD(RE~[1-9]|~[A-Z0-5]{3})\\tolvane\.exe)", std::regex::icase);
    EXPECT_TRUE(std::regex_match(run, shortForm)) << run;
    char longRun[MAX_PATH] = "";
    ASSERT_NE(0u, GetLongPathNameA(run.c_str(), longRun, MAX_PATH)) << run;
    EXPECT_EQ(TestPaths::Lower(suite_.File("tolvane.exe")), TestPaths::Lower(longRun));
    // Its first start leaves the news popup out.
    EXPECT_EQ("1", suite_.Setting("tolvane.ini", "FirstTime"));
    // The replacer looks for pending files beside the programs.
    std::string folder = suite_.Folder();
    folder.pop_back();
    const int products = std::atoi(suite_.Setting("live.ini", "Products").c_str());
    ASSERT_GE(products, 1);
    EXPECT_EQ(folder, suite_.Setting("live.ini", "PathToProd" + std::to_string(products - 1)));
}

TEST_F(Installer, StartMenuEntriesPointIntoTheProgramFolder)
{
    EXPECT_EQ(TestPaths::Lower(suite_.File("tolvane.exe")),
              TestPaths::Lower(InstalledSuite::ShortcutTarget(InstalledSuite::MenuEntry("Haldrex.lnk"))));
    EXPECT_EQ(TestPaths::Lower(suite_.File("ombrix.exe")),
              TestPaths::Lower(InstalledSuite::ShortcutTarget(InstalledSuite::MenuEntry("Virus reporting settings.lnk"))));
}

TEST_F(Installer, TheConsoleStartsFromItsStartMenuEntry)
{
    const std::string target = InstalledSuite::ShortcutTarget(InstalledSuite::MenuEntry("Haldrex.lnk"));
    ASSERT_NE("", target);
    ChildProcess console;
    ASSERT_TRUE(StartConsole(&console, target));
}

TEST_F(Installer, AReinstallKeepsTheUsersSettings)
{
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "AutoMin", "1", suite_.File("tolvane.ini").c_str()));
    ASSERT_TRUE(suite_.Install());
    EXPECT_EQ("1", suite_.Setting("tolvane.ini", "AutoMin"));
    EXPECT_EQ("1", suite_.Setting("tolvane.ini", "FirstTime"));
    // The program folder is named once, however often the suite is installed.
    EXPECT_EQ("1", suite_.Setting("live.ini", "Products"));
}

// /LANG=de applies the German pack over an English installation: its text files
// replace the English ones, its keys go into the settings files, and every other
// key stays. A later upgrade without /LANG keeps the language.
TEST_F(Installer, TheGermanPackReplacesTheTextsAndKeepsTheUsersOtherKeys)
{
    EXPECT_EQ("Yes", suite_.Value("tolvane.ini", "LangSupport", "IDS_YES"));
    EXPECT_EQ(suite_.Read("lang\\en\\pellow.ini"), suite_.Read("pellow.ini"));
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "AutoMin", "1", suite_.File("tolvane.ini").c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("LangSupport", "IDS_OWN", "mine", suite_.File("tolvane.ini").c_str()));

    for (const char* options : {"/LANG=de", ""}) {
        SCOPED_TRACE(options);
        ASSERT_TRUE(suite_.Install(options));
        EXPECT_EQ("Ja", suite_.Value("tolvane.ini", "LangSupport", "IDS_YES"));
        EXPECT_EQ("Seite %d / %d", suite_.Value("tolvane.ini", "LangSupport", "IDS_STC_HELP_PAGE"));
        // Quoted again, so the settings file keeps the blanks; Windows-1252 as the pack has it.
        EXPECT_NE(std::string::npos,
                  suite_.Read("tolvane.ini").find("IDS_EXIT_MSG=\"M\xF6" "chten Sie Haldrex wirklich beenden?\""));
        EXPECT_EQ("Abbrechen", suite_.Value("live.ini", "LangSupport", "IDS_CANCEL"));
        // The whole text files, compared as bytes: the platform's profile reading
        // may answer from what it read before when a file keeps its time stamp.
        for (const char* file : {"pellow.ini", "help.ini", "news.txt"}) {
            EXPECT_EQ(suite_.Read(std::string("lang\\de\\") + file), suite_.Read(file)) << file;
        }
        EXPECT_NE(std::string::npos, suite_.Read("pellow.ini").find("\"Haldrex Nachrichten\""));
        EXPECT_EQ("1", suite_.Setting("tolvane.ini", "AutoMin"));
        EXPECT_EQ("mine", suite_.Value("tolvane.ini", "LangSupport", "IDS_OWN"));
        EXPECT_EQ("1", suite_.Setting("live.ini", "Products"));
    }
    // An unknown language is English.
    ASSERT_TRUE(suite_.Install("/LANG=xx"));
    EXPECT_EQ("Yes", suite_.Value("tolvane.ini", "LangSupport", "IDS_YES"));
    EXPECT_EQ(suite_.Read("lang\\en\\pellow.ini"), suite_.Read("pellow.ini"));
}

TEST_F(Installer, SilentUninstallStopsTheRunningConsoleAndKeepsTheSettings)
{
    ChildProcess console;
    ASSERT_TRUE(StartConsole(&console, suite_.File("tolvane.exe")));
    ASSERT_TRUE(suite_.Uninstall());

    EXPECT_TRUE(console.Wait(kProgramEnd)) << "the console still runs";
    for (const std::string& module : BuildList("shipped-modules.txt"))
        EXPECT_FALSE(suite_.Exists(module)) << module;
    for (const std::string& file : BuildList("shipped-files.txt")) {
        const bool setting = file == "tolvane.ini" || file == "live.ini";
        EXPECT_EQ(setting, suite_.Exists(Windows(file))) << file;
    }
    EXPECT_FALSE(suite_.Exists("uninstall.exe"));
    EXPECT_EQ("", InstalledSuite::RunValue());
    EXPECT_EQ("", InstalledSuite::ShortcutTarget(InstalledSuite::MenuEntry("Haldrex.lnk")));
}

TEST_F(Installer, UninstallAskedToRemoveTheSettingsLeavesNothing)
{
    ASSERT_TRUE(suite_.Uninstall("/REMOVESETTINGS"));
    EXPECT_FALSE(suite_.Exists("tolvane.ini"));
    EXPECT_FALSE(suite_.Exists("live.ini"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(suite_.Folder().c_str())) << "the program folder is left";
}

// The news popup hears no "/stop" and its close only hides it.
TEST_F(Installer, SilentUninstallEndsARunningNewsPopup)
{
    ChildProcess popup;
    ASSERT_TRUE(popup.Start(suite_.File("pellow.exe"), ""));
    ASSERT_TRUE(WindowProbe::WaitUntil([] { return SuiteProbe::NewsPopupWindow() != nullptr; }, kProgramStart));
    ASSERT_TRUE(suite_.Uninstall());

    EXPECT_TRUE(popup.Wait(kProgramEnd)) << "the news popup still runs";
    EXPECT_FALSE(suite_.Exists("pellow.exe"));
}

// A popup file that cannot be removed now goes at the next start of Windows.
TEST_F(Installer, APopupFileStillInUseIsRemovedAtTheNextStart)
{
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
    FileLocker locker;
    ASSERT_TRUE(locker.Lock({suite_.File("pellow.exe")}, kProgramStart));
    ASSERT_TRUE(suite_.Uninstall());

    EXPECT_TRUE(suite_.Exists("pellow.exe"));
    EXPECT_TRUE(ScheduledForRemoval(renames, suite_.File("pellow.exe")));
    EXPECT_FALSE(suite_.Exists("tolvane.exe"));
}

// A tool of the system folder replaced for one test: with the recorder of the
// help tests, which appends its arguments to "<name>.log" beside itself, or
// with nothing at all. The prefix's own tool comes back at the end. Wine runs
// its own programs of the system folder in place of files found there unless
// told to take the file.
class SystemToolStandin {
public:
    SystemToolStandin(const std::string& name, bool recorder)
        : tool_(SystemFolder() + name), aside_(tool_ + ".haldrex-aside"),
          override_(HKEY_CURRENT_USER, "Software\\Wine\\DllOverrides", name)
    {
        override_.WriteString("native");
        log_ = tool_.substr(0, tool_.rfind('.')) + ".log";
        // An earlier run that ended early left the tool aside: it comes back first.
        if (GetFileAttributesA(aside_.c_str()) != INVALID_FILE_ATTRIBUTES)
            MoveFileExA(aside_.c_str(), tool_.c_str(), MOVEFILE_REPLACE_EXISTING);
        MoveFileA(tool_.c_str(), aside_.c_str());
        DeleteFileA(log_.c_str());
        if (recorder)
            CopyFileA((ScratchFolder::BuildFolder() + "help_viewer_recorder.exe").c_str(), tool_.c_str(), FALSE);
    }
    ~SystemToolStandin()
    {
        DeleteFileA(tool_.c_str());
        DeleteFileA(log_.c_str());
        if (GetFileAttributesA(aside_.c_str()) != INVALID_FILE_ATTRIBUTES)
            MoveFileExA(aside_.c_str(), tool_.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    SystemToolStandin(const SystemToolStandin&) = delete;
    SystemToolStandin& operator=(const SystemToolStandin&) = delete;

    // The argument texts the tool was started with, in order.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        std::ifstream file(log_, std::ios::binary);
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) calls.push_back(line.substr(0, line.find('\t')));
        }
        return calls;
    }

private:
    static std::string SystemFolder()
    {
        char folder[MAX_PATH] = "";
        const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
        std::string path(folder, length < MAX_PATH ? length : 0);
        if (!path.empty() && path.back() != '\\') path += '\\';
        return path;
    }

    std::string tool_, aside_, log_;
    RegistryValueGuard override_;
};

// Wine keeps no rights on files, so what shows here is that the installer asks
// the system's tool for the right ones: the folder for administrators and the
// system in full, for users to read and run, everything below inheriting it,
// and tolvane.ini writable by users. With icacls (Windows Vista on) by the
// groups' SIDs; without it (NT 4.0 to XP) by cacls and the English names.
TEST(InstallerRights, TheProgramFolderGetsTheRightsOfTheSystemsProgramFolder)
{
    if (InstalledSuite::Setup().empty())
        GTEST_SKIP() << "needs makensis: no haldrex-setup.exe in the build";
    ASSERT_FALSE(InstalledSuite::Registered()) << "the product is installed in this prefix already";
    const struct {
        bool icacls;
        std::vector<std::string> calls;  // "%s" is the program folder
    } roads[] = {
        {true,
         {"\"%s\" /inheritance:r /grant:r *S-1-5-32-544:(OI)(CI)F *S-1-5-18:(OI)(CI)F *S-1-5-32-545:(OI)(CI)RX /Q",
          "\"%s\\*\" /reset /T /C /Q", "\"%s\\tolvane.ini\" /grant *S-1-5-32-545:M /Q"}},
        {false, {"\"%s\" /T /G Administrators:F SYSTEM:F Users:R", "\"%s\\tolvane.ini\" /E /G Users:C"}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.icacls ? "icacls" : "cacls");
        SystemToolStandin icacls("icacls.exe", road.icacls);
        SystemToolStandin cacls("cacls.exe", !road.icacls);
        std::vector<std::string> expected;
        {
            InstalledSuite suite;
            ASSERT_TRUE(suite.Install());
            std::string folder = suite.Folder();
            folder.pop_back();
            for (std::string call : road.calls) {
                for (size_t at = call.find("%s"); at != std::string::npos; at = call.find("%s", at + folder.size()))
                    call.replace(at, 2, folder);
                expected.push_back(call);
            }
            EXPECT_TRUE(suite.Exists("tolvane.ini"));
            EXPECT_TRUE(suite.Uninstall());
        }
        EXPECT_EQ(expected, (road.icacls ? icacls : cacls).Calls());
        EXPECT_TRUE((road.icacls ? cacls : icacls).Calls().empty());
    }
}

}  // namespace
