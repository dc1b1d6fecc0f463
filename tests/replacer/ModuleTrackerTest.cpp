// Recording the modules that answer the replacer's signal, waiting for them and
// starting them again, with module stand-ins as real child processes.
#include <gtest/gtest.h>
#include <SuiteNames.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "ChildProcess.h"
#include "ModuleTracker.h"
#include "ProcessCleanup.h"
#include "ReplacerPath.h"
#include "ScratchFolder.h"
#include "StandinLogFile.h"
#include "TraceCapture.h"
#include "WindowProbe.h"
#include "taskvue.h"

namespace {

// Far above the process ids Windows hands out in practice, so no running process answers to it.
const DWORD kNoSuchProcess = 0x7FFFFFF0;

std::string Lower(std::string text)
{
    // ToLower works in place; text is the function's own copy, so the caller's string keeps its
    // case.
    ReplacerPath::ToLower(&text[0]);
    return text;
}

// A hidden window that hands "QX_SIGNAL_IN" answers to a tracker, as the
// replacer's dialog does.
class SignalWindow {
public:
    // The tracker is stored before the window exists, because Proc can run while CreateWindowExA
    // is still working. The window keeps only a pointer, so the tracker has to outlive it.
    explicit SignalWindow(ModuleTracker* tracker) : tracker_(tracker)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ReplacerUnitSignalWindow";
        RegisterClassA(&windowClass);
        // Without WS_VISIBLE the window stays hidden. The last argument comes back to Proc as
        // lpCreateParams, which ties the window to this object.
        window_ = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  windowClass.hInstance, this);
    }
    ~SignalWindow() { DestroyWindow(window_); }
    SignalWindow(const SignalWindow&) = delete;
    SignalWindow& operator=(const SignalWindow&) = delete;

    HWND Handle() const { return window_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // RegisterWindowMessageA gives the same number for the same text in every process of the
        // session, so the number registered here matches the one a module process gets for that
        // text.
        static const UINT signalIn = RegisterWindowMessageA(SuiteNames::kSignalInMessage);
        if (message == WM_NCCREATE) {
            const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        // Still null for messages that arrive before WM_NCCREATE has stored the pointer, hence the
        // check below. WM_NCCREATE itself goes on to DefWindowProcA, whose nonzero result lets the
        // creation continue.
        SignalWindow* self = reinterpret_cast<SignalWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self != nullptr && message == signalIn) {
            // wParam of the answer carries the id of the answering process.
            self->tracker_->OnSignalIn(static_cast<DWORD>(wParam));
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    ModuleTracker* tracker_;
    HWND window_ = nullptr;
};

// Gives each test a scratch folder with three subfolders. The tests register Prog or prod as
// product folders where they need them; elsewhere is never registered and stands for a place
// outside the product.
class ModuleTrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"Prog", "prod", "elsewhere"})
            ASSERT_TRUE(CreateDirectoryA(scratch_.File(folder).c_str(), nullptr));
    }
    // Copies the module stand-in to folder\name and starts it; waits until its window exists.
    void StartModule(ChildProcess* child, const std::string& folder, const std::string& name,
                     const std::string& arguments = "")
    {
        const std::string path = scratch_.File(folder + "\\" + name);
        ASSERT_TRUE(CopyFileA((ScratchFolder::BuildFolder() + "standin_module.exe").c_str(), path.c_str(), FALSE));
        ASSERT_TRUE(child->Start(path, arguments));
        // Modules started from one folder share its modules.log, so the wait names the program, in
        // lower case. Tests that ask for a second "start" line later count this one as the first.
        ASSERT_TRUE(ModuleLog(folder).WaitFor(Lower(name), "start"));
    }
    StandinLogFile ModuleLog(const std::string& folder) const
    {
        return StandinLogFile(scratch_.File(folder + "\\modules.log"));
    }
    // The process id keeps names of parallel test runs apart: under process 1234, "hang_" becomes
    // "hang_1234.exe". A lookup by name then finds only programs of this run.
    std::string Unique(const char* name) const { return name + std::to_string(GetCurrentProcessId()) + ".exe"; }

    ScratchFolder scratch_{"modules"};
};

// Runs the whole sequence with four real modules: signal them, record their answers, wait until
// all are down, start again those that may be. Console and voraza close after the signal; the two
// started with "/stay" run until the test kills them.
TEST_F(ModuleTrackerTest, EveryAnswerIsWaitedForButOnlyProgramsOfTheFoldersAreRestarted)
{
    const std::string console = Unique("Console_");
    const std::string hanging = Unique("hang_");
    const std::string outside = Unique("out_");
    ProcessCleanup cleanup({Lower(console), Lower(hanging), Lower(outside)});
    ChildProcess consoleChild, hangingChild, vorazaChild, outsideChild;
    StartModule(&consoleChild, "Prog", console);
    StartModule(&hangingChild, "Prog", hanging, "/stay");
    StartModule(&vorazaChild, "prod", "VoRaZa.EXE");
    StartModule(&outsideChild, "elsewhere", outside, "/stay");

    ModuleTracker tracker;
    // One folder ends with a backslash and the other does not; programs in both have to count as
    // inside.
    tracker.SetProductFolders({scratch_.File("Prog\\"), scratch_.File("prod")});
    // Declared after the tracker, so it is destroyed first and no message can reach a tracker that
    // is gone. Answers from other processes are dispatched on this thread, so the wait below
    // depends on messages being processed here.
    SignalWindow receiver(&tracker);
    TraceCapture trace;
    const UINT signalOut = RegisterWindowMessageA(SuiteNames::kSignalOutMessage);
    for (const ChildProcess* child : {&consoleChild, &hangingChild, &vorazaChild, &outsideChild}) {
        HWND module = WindowProbe::FindTopLevel(child->Id(), "HaldrexStandinModule");
        ASSERT_NE(nullptr, module);
        // wParam tells the module which window to answer to.
        PostMessageA(module, signalOut, reinterpret_cast<WPARAM>(receiver.Handle()), 0);
    }
    // The module outside the folders is recorded too: it may hold files of the product.
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return tracker.SignalledCount() == 4; })) << trace.Text();
    EXPECT_TRUE(trace.HasLine("FERNIX: OnSignalIn: process " + std::to_string(outsideChild.Id()) + " at \"" +
                              Lower(scratch_.File("elsewhere\\" + outside)) +
                              "\" is outside the product folders, waited for but not started again"))
        << trace.Text();

    // What would be started again is the checked form of each program inside.
    std::vector<std::string> recorded = tracker.RestartList();
    // The list may carry another letter case than the names used here, so both sides are compared
    // in lower case.
    for (std::string& path : recorded)
        path = Lower(path);
    std::vector<std::string> expected = {Lower(scratch_.File("Prog\\" + console)),
                                         Lower(scratch_.File("Prog\\" + hanging)),
                                         Lower(scratch_.File("prod\\VoRaZa.EXE"))};
    // Four processes answer in no fixed order, so both lists are sorted before the compare.
    std::sort(recorded.begin(), recorded.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, recorded);

    // The modules close themselves, except the two that hang; the one outside holds the wait as well.
    ASSERT_TRUE(consoleChild.Wait(10000) && vorazaChild.Wait(10000));
    // Two modules still run here. After the first Kill only the outside one is left, which shows
    // that it alone keeps AllDown false.
    EXPECT_FALSE(tracker.AllDown());
    hangingChild.Kill();
    EXPECT_FALSE(tracker.AllDown());
    outsideChild.Kill();
    EXPECT_TRUE(tracker.AllDown());

    // Two out of four recorded: the outside program is not in RestartList, and voraza.exe is in it
    // but is not started, matching the NeverRestarted decision tested further down.
    EXPECT_EQ(2, tracker.RestartModules());
    // The first "start" line is from StartModule, the second from the restart.
    EXPECT_TRUE(ModuleLog("Prog").WaitFor(Lower(console), "start", 2));
    EXPECT_TRUE(ModuleLog("Prog").WaitFor(Lower(hanging), "start", 2));
    EXPECT_NE(std::string::npos,
              Lower(trace.Text()).find(Lower("FERNIX: RunProgram(" + scratch_.File("Prog\\" + console) + ")")))
        << trace.Text();
    // Every start happens inside RestartModules: a program it did not start is not running now.
    EXPECT_EQ(std::string::npos, Lower(trace.Text()).find("voraza.exe)"));
    // The closing parenthesis matters: the OnSignalIn line already holds this path, but followed
    // by a quotation mark. Only a "RunProgram(...)" line would end it with a parenthesis.
    EXPECT_EQ(std::string::npos, Lower(trace.Text()).find(Lower(outside) + ")"));
    EXPECT_EQ(-1, TaskvueFindProcess("voraza.exe"));
    EXPECT_EQ(-1, TaskvueFindProcess(Lower(outside).c_str()));
}

// The first answer from inside the folders: one from outside that came before it
// is passed over.
TEST_F(ModuleTrackerTest, ConsoleModeRestartsOnlyTheFirstAnswer)
{
    const std::string outsider = Unique("outsider_");
    const std::string first = Unique("first_");
    const std::string second = Unique("second_");
    ProcessCleanup cleanup({outsider, first, second});
    ChildProcess outsiderChild, firstChild, secondChild;
    StartModule(&outsiderChild, "elsewhere", outsider);
    StartModule(&firstChild, "Prog", first);
    StartModule(&secondChild, "Prog", second);

    ModuleTracker tracker;
    tracker.SetProductFolders({scratch_.File("Prog")});
    tracker.OnSignalIn(outsiderChild.Id());
    tracker.OnSignalIn(firstChild.Id());
    tracker.OnSignalIn(secondChild.Id());
    outsiderChild.Kill();
    firstChild.Kill();
    secondChild.Kill();
    ASSERT_TRUE(tracker.AllDown());

    TraceCapture trace;
    EXPECT_TRUE(tracker.RestartFirstModule());
    EXPECT_TRUE(ModuleLog("Prog").WaitFor(first, "start", 2));
    EXPECT_NE(std::string::npos,
              Lower(trace.Text()).find(Lower("FERNIX RunProgram[" + scratch_.File("Prog\\" + first) + "] returned 1")))
        << trace.Text();
    // The only start happens inside RestartFirstModule: the second program is not running now.
    EXPECT_EQ(std::string::npos, trace.Text().find("RunProgram(" + Lower(scratch_.File("Prog\\" + second))));
    EXPECT_EQ(-1, TaskvueFindProcess(Lower(second).c_str()));
    EXPECT_EQ(-1, TaskvueFindProcess(Lower(outsider).c_str()));
}

// Uses the test's own process, which is certain to be running. RestartModules is not called here,
// so the test program is never started a second time.
TEST_F(ModuleTrackerTest, AProcessIsRecordedOnceHoweverOftenItAnswers)
{
    // This test program's own folder stands for the product's.
    ModuleTracker tracker;
    tracker.SetProductFolders({ScratchFolder::BuildFolder()});
    TraceCapture trace;
    EXPECT_TRUE(tracker.OnSignalIn(GetCurrentProcessId())) << trace.Text();
    // As many repeats as the tracker's limit: if each took an entry, the count checked below would
    // grow past one.
    for (int i = 0; i < ModuleTracker::kMaxSignalled; ++i)
        EXPECT_FALSE(tracker.OnSignalIn(GetCurrentProcessId()));

    EXPECT_EQ(1, tracker.SignalledCount());
    EXPECT_EQ(1u, tracker.RestartList().size());
    EXPECT_EQ(GetCurrentProcessId(), tracker.SignalledProcess(0));
    const std::string again =
        "FERNIX: OnSignalIn: process " + std::to_string(GetCurrentProcessId()) + " already recorded";
    size_t traced = 0;
    // Searching on from at + 1 counts every occurrence. The first call records the process and
    // each repeat traces one line, so the total equals kMaxSignalled.
    for (size_t at = trace.Text().find(again); at != std::string::npos; at = trace.Text().find(again, at + 1))
        ++traced;
    EXPECT_EQ(static_cast<size_t>(ModuleTracker::kMaxSignalled), traced) << trace.Text();
    // This process is among the recorded ones and still runs.
    EXPECT_FALSE(tracker.AllDown());
}

namespace {

// Processes of the module stand-in that never run a line: created suspended,
// ended when the holder goes.
class SuspendedProcesses {
public:
    ~SuspendedProcesses()
    {
        for (const PROCESS_INFORMATION& each : processes_) {
            TerminateProcess(each.hProcess, 0);
            WaitForSingleObject(each.hProcess, 5000);
            CloseHandle(each.hThread);
            CloseHandle(each.hProcess);
        }
    }
    bool Start(int count)
    {
        const std::string program = ScratchFolder::BuildFolder() + "standin_module.exe";
        for (int i = 0; i < count; ++i) {
            std::string commandLine = "\"" + program + "\"";
            STARTUPINFOA startup = {};
            startup.cb = sizeof(startup);
            PROCESS_INFORMATION info = {};
            if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                nullptr, &startup, &info))
                return false;
            processes_.push_back(info);
        }
        return true;
    }
    DWORD Id(size_t index) const { return processes_[index].dwProcessId; }

private:
    std::vector<PROCESS_INFORMATION> processes_;
};

}  // namespace

TEST_F(ModuleTrackerTest, TheTableTakesAsManyAnswersAsItHoldsAndNoMore)
{
    const int limit = ModuleTracker::kMaxSignalled;
    SuspendedProcesses running;
    ASSERT_TRUE(running.Start(limit + 1));
    ModuleTracker tracker;
    tracker.SetProductFolders({ScratchFolder::BuildFolder()});
    TraceCapture trace;
    for (int i = 0; i < limit; ++i) EXPECT_TRUE(tracker.OnSignalIn(running.Id(i))) << i;
    const DWORD last = running.Id(limit);
    EXPECT_FALSE(tracker.OnSignalIn(last));
    EXPECT_TRUE(trace.HasLine("FERNIX: OnSignalIn: table full, process " + std::to_string(last) + " not recorded"))
        << trace.Text();
    EXPECT_EQ(limit, tracker.SignalledCount());
    EXPECT_EQ(running.Id(limit - 1), tracker.SignalledProcess(limit - 1));
    EXPECT_EQ(0u, tracker.SignalledProcess(limit));
}

TEST_F(ModuleTrackerTest, AnswersNamingNoRunningProcessAreIgnored)
{
    const std::string ended = Unique("ended_");
    ProcessCleanup cleanup({Lower(ended)});
    ChildProcess endedChild;
    StartModule(&endedChild, "Prog", ended);
    const DWORD endedId = endedChild.Id();
    endedChild.Kill();

    ModuleTracker tracker;
    // Both folders that could matter are registered, so a refusal below comes from the process not
    // running and not from where its program lies.
    tracker.SetProductFolders({scratch_.File("Prog"), ScratchFolder::BuildFolder()});
    // With nothing recorded there is nothing to wait for, so AllDown is true from the start.
    EXPECT_TRUE(tracker.AllDown());
    TraceCapture trace;
    // An id that was never in use, one whose process has just ended, and 0, which Windows reserves
    // for the idle process and OpenProcess refuses.
    for (DWORD id : {kNoSuchProcess, endedId, DWORD(0)}) {
        EXPECT_FALSE(tracker.OnSignalIn(id)) << id;
        EXPECT_TRUE(trace.HasLine("FERNIX: OnSignalIn: process " + std::to_string(id) + " is not running, ignored"))
            << trace.Text();
    }
    EXPECT_EQ(0, tracker.SignalledCount());
    EXPECT_TRUE(tracker.RestartList().empty());
    EXPECT_TRUE(tracker.AllDown());
    EXPECT_EQ(0, tracker.RestartModules());
}

TEST(ModuleTrackerDecision, OnlyExistingProgramsInsideTheFoldersAreStartedAgain)
{
    ScratchFolder scratch("decide");
    for (const char* folder : {"Haldrex", "Haldrex2", "Prod", "Prod\\plugins"})
        ASSERT_TRUE(CreateDirectoryA(scratch.File(folder).c_str(), nullptr));
    for (const char* file : {"Haldrex\\tolvane.exe", "Haldrex2\\evil.exe", "Prod\\plugins\\scan.exe",
                             "Prod\\voraza.exe", "Haldrex\\voraza.exe", "evil.exe"})
        ASSERT_TRUE(scratch.Write(file, "program"));
    ModuleTracker tracker;
    tracker.SetProductFolders({scratch.File("Haldrex\\"), scratch.File("Prod")});
    using Decision = ModuleTracker::RestartDecision;
    const struct {
        const char* relative;
        Decision decision;
    } cases[] = {
        {"haldrex\\tolvane.exe", Decision::Restart},
        {"prod\\plugins\\scan.exe", Decision::Restart},
        {"prod\\plugins\\..\\..\\haldrex\\tolvane.exe", Decision::Restart},
        {"prod\\voraza.exe", Decision::NeverRestarted},
        {"haldrex\\voraza.exe", Decision::NeverRestarted},
        {"haldrex2\\evil.exe", Decision::OutsideFolders},
        {"haldrex\\..\\evil.exe", Decision::OutsideFolders},
        {"haldrex\\gone.exe", Decision::Missing},
        {"prod\\plugins", Decision::Missing},
    };
    for (const auto& c : cases) {
        const std::string path = Lower(scratch.File(c.relative));
        EXPECT_EQ(c.decision, tracker.Decide(path)) << path;
    }
    EXPECT_EQ(Decision::OutsideFolders, tracker.Decide(""));
    // What is started is the form that was checked: the whole path, ".." resolved,
    // its names as the folder stores them, not the text that was given.
    std::string checked = "left from before";
    ASSERT_EQ(Decision::Restart,
              tracker.Decide(Lower(scratch.File("prod\\plugins\\..\\..\\haldrex\\tolvane.exe")), &checked));
    EXPECT_EQ(std::string::npos, checked.find(".."));
    EXPECT_NE(std::string::npos, checked.find("\\Haldrex\\tolvane.exe")) << checked;
    EXPECT_EQ(Decision::Missing, tracker.Decide(Lower(scratch.File("haldrex\\gone.exe")), &checked));
    EXPECT_EQ("", checked);
}

// The console started from its Run value runs under the 8.3 short path, and the
// replacer records it lower-cased; live.ini may name a folder either way.
TEST(ModuleTrackerDecision, ShortAndLongFormsOfTheSameFolderMatch)
{
    ScratchFolder scratch("shortpath");
    // Both names are too long for the 8.3 form and start alike, so their short names can differ
    // only in the generated part, as PROGRA~1 and PROGRA~2 would.
    const std::string folder = scratch.File("Program Files Haldrex");
    const std::string sibling = scratch.File("Program Files Haldrex Old");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(sibling.c_str(), nullptr));
    const std::string program = folder + "\\Tolvane Console.exe";
    const std::string stranger = sibling + "\\Tolvane Console.exe";
    ASSERT_TRUE(scratch.Write("Program Files Haldrex\\Tolvane Console.exe", "program"));
    ASSERT_TRUE(scratch.Write("Program Files Haldrex Old\\Tolvane Console.exe", "program"));
    const auto shortForm = [](const std::string& path) {
        char buffer[MAX_PATH] = "";
        // GetShortPathNameA returns 0 on failure and the needed size when the buffer is too small;
        // either way the result here is an empty string.
        const DWORD length = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
        return length > 0 && length < MAX_PATH ? std::string(buffer) : std::string();
    };
    const std::string shortFolder = shortForm(folder);
    const std::string shortProgram = shortForm(program);
    const std::string shortStranger = shortForm(stranger);
    ASSERT_FALSE(shortProgram.empty());
    // A volume can have short names switched off, and the call then returns the long form. The
    // test stops here in that case, since its rows would compare equal texts and prove nothing.
    ASSERT_NE(Lower(program), Lower(shortProgram)) << "the platform gave no short name";
    // The short path must not contain the long folder either, or a plain text search would be
    // enough to match them.
    ASSERT_EQ(std::string::npos, Lower(shortProgram).find(Lower(folder)));

    using Decision = ModuleTracker::RestartDecision;
    const struct {
        const char* name;
        std::string folder;
        std::string path;
        Decision decision;
    } cases[] = {
        {"short program, long folder", folder, Lower(shortProgram), Decision::Restart},
        {"short program, long folder with trailing backslashes", folder + "\\\\", Lower(shortProgram),
         Decision::Restart},
        {"long program, short folder", shortFolder, Lower(program), Decision::Restart},
        {"both short", shortFolder, Lower(shortProgram), Decision::Restart},
        {"other folder of the same start", folder, Lower(shortStranger), Decision::OutsideFolders},
        {"program that no longer exists", folder, Lower(folder + "\\gone.exe"), Decision::Missing},
        {"short name of a program that no longer exists", folder, Lower(shortFolder + "\\gone.exe"),
         Decision::Missing},
    };
    for (const auto& c : cases) {
        // A new tracker for each row, so no folder of an earlier row can influence the decision.
        ModuleTracker tracker;
        tracker.SetProductFolders({c.folder});
        EXPECT_EQ(c.decision, tracker.Decide(c.path)) << c.name << ": " << c.path << " in " << c.folder;
    }
}

}  // namespace
