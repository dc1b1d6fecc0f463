#include "ConsoleInstall.h"
#include <ServiceLinkView.h>
#include <StandinLogFile.h>
#include <SuiteNames.h>
#include <WindowProbe.h>

namespace {

// Windows gives one number to a message name in all processes of the session, so this matches the
// number the console registers for itself.
const UINT kFindConsole = RegisterWindowMessageA(SuiteNames::kFindConsoleMessage);

// Passed through the LPARAM of EnumWindows: the caller fills in what to look for, the callback
// stores the hit in found. It stays null when nothing matches.
struct WindowSearch {
    DWORD processId;
    HWND exclude;
    bool visibleDialogsOnly;
    HWND found;
};

// The owner is compared first, so no other process gets the message. A window counts only if it
// answers with the message's own number, and the time limit of one second keeps a hung one from
// blocking the search. Returning FALSE ends the enumeration.
BOOL CALLBACK FindMain(HWND hwnd, LPARAM parameter)
{
    auto search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    DWORD_PTR answer = 0;
    if (owner == search->processId &&
        SendMessageTimeoutA(hwnd, kFindConsole, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 1000, &answer) &&
        answer == kFindConsole) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindOtherDialog(HWND hwnd, LPARAM parameter)
{
    auto search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char name[32] = "";
    GetClassNameA(hwnd, name, sizeof(name));
    // "#32770" is the window class of standard Windows dialogs.
    if (owner == search->processId && hwnd != search->exclude && strcmp(name, "#32770") == 0 &&
        IsWindowVisible(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

ConsoleInstall::ConsoleInstall()
{
    // A service name of this folder's own, so stopping it ends no other test's.
    serviceName_ = "svc_" + std::to_string(GetCurrentProcessId()) + "_" +
                   std::to_string(GetTickCount() % 100000) + ".exe";
    folder.CopyFromBuild("tolvane.exe");
    folder.CopyFromBuild("framework.dll");
    folder.CopyFromBuild("tethra.dll");
    folder.CopyFromBuild("standin_service.exe", serviceName_);
    folder.CopyFromBuild("standin_news.exe", "pellow.exe");
    WriteSettings("Product=\"Scratch Console\"\r\n");
}

// The console is ended before the services it works with. Both steps do nothing for a process that
// was never started or has already ended.
ConsoleInstall::~ConsoleInstall()
{
    if (console_ && console_->Running()) {
        ChildProcess::Output(folder.File("tolvane.exe"), "/stop", 15000);
        console_->Wait(10000);
    }
    console_.reset();
    StopServices();
}

void ConsoleInstall::WriteSettings(const std::string& settingsLines, const std::string& moreSections) const
{
    folder.Write("tolvane.ini", "[Settings]\r\n" + settingsLines + moreSections);
}

bool ConsoleInstall::AddPlugin(const std::string& relativePath, const std::string& answerLines) const
{
    // CreateDirectoryA makes one level at a time: "a\b\x.dll" creates "a" and then "a\b". It fails
    // for a folder that already exists, which does no harm, so the result is ignored.
    for (size_t slash = relativePath.find('\\'); slash != std::string::npos; slash = relativePath.find('\\', slash + 1))
        CreateDirectoryA(folder.File(relativePath.substr(0, slash)).c_str(), nullptr);
    return folder.CopyFromBuild("recording_plugin.dll", relativePath) &&
           folder.Write(relativePath + ".ini", "[Plugin]\r\n" + answerLines);
}

bool ConsoleInstall::StartServices()
{
    service_ = std::make_unique<ChildProcess>();
    const StandinLogFile log(folder.File("services.log"));
    // Counted before the start, so that an old line is not taken for the new one: with 2 earlier
    // starts in the log, the wait is for the third.
    const size_t before = log.Find(serviceName_, "start").size();
    return service_->Start(folder.File(serviceName_), "") && log.WaitFor(serviceName_, "start", before + 1);
}

void ConsoleInstall::StopServices()
{
    if (!service_ || !service_->Running()) return;
    ChildProcess::Output(folder.File(serviceName_), "stop", 15000);
    service_->Wait(10000);
}

ServiceLinkRecord ConsoleInstall::ServiceCounts() const
{
    ServiceLinkView view;
    ServiceLinkRecord counts = {};
    // Copied out because the view is gone when the function returns. Without a record the zeroed
    // counts are returned.
    if (view.Open()) counts = *view.Record();
    return counts;
}

bool ConsoleInstall::StartConsole(const std::string& arguments, const std::string& outputFile)
{
    console_ = std::make_unique<ChildProcess>();
    return console_->Start(folder.File("tolvane.exe"), arguments, outputFile);
}

HWND ConsoleInstall::MainWindow() const
{
    if (!console_) return nullptr;
    WindowSearch search = {console_->Id(), nullptr, false, nullptr};
    EnumWindows(FindMain, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ConsoleInstall::WaitForMainWindow()
{
    HWND main = nullptr;
    WindowProbe::WaitUntil([&] {
        main = MainWindow();
        return main != nullptr && IsWindowVisible(main);
    });
    // Tested again because the wait may have run out with a window found but still hidden.
    return main != nullptr && IsWindowVisible(main) ? main : nullptr;
}

HWND ConsoleInstall::OtherDialog() const
{
    if (!console_) return nullptr;
    // The main window is excluded by its handle, so only a further dialog of the console can
    // match.
    WindowSearch search = {console_->Id(), MainWindow(), true, nullptr};
    EnumWindows(FindOtherDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ConsoleInstall::TrayWindow() const
{
    return console_ ? WindowProbe::FindTopLevel(console_->Id(), "HaldrexFrameworkWindow") : nullptr;
}

bool ConsoleInstall::StopConsole()
{
    if (!console_) return false;
    ChildProcess::Output(folder.File("tolvane.exe"), "/stop", 15000);
    // The second process only asks for the end; the result tells whether the console was really
    // gone within ten seconds.
    return console_->Wait(10000);
}

std::vector<std::string> ConsoleInstall::PluginLog(const std::string& subfolder) const
{
    return folder.ReadLines(subfolder.empty() ? "plugins.log" : subfolder + "\\plugins.log");
}

size_t ConsoleInstall::NewsStarts() const
{
    return StandinLogFile(folder.File("news.log")).Find("pellow.exe", "start").size();
}

LRESULT ConsoleInstall::Signal(int code, LPARAM data) const
{
    DWORD_PTR result = 0xDEAD;
    SendMessageTimeoutA(MainWindow(), SuiteNames::kConsoleSignalMessage, code, data, SMTO_BLOCK, 5000, &result);
    return static_cast<LRESULT>(result);
}

std::vector<std::string> LinesOf(const std::vector<std::string>& log, const std::string& plugin)
{
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        // The space is part of the comparison, so "news" does not pick up lines of "newsletter".
        // "news 5 0" gives "5 0".
        if (line.compare(0, plugin.size() + 1, plugin + " ") == 0) lines.push_back(line.substr(plugin.size() + 1));
    }
    return lines;
}
