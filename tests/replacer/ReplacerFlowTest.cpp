// The replacer's flow on real timers with short periods: a window of the test
// hosts it as the dialog does, module and service stand-ins run as child
// processes, and a target is locked by this process.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "ChildProcess.h"
#include "ProcessCleanup.h"
#include "ProfileFile.h"
#include "RegistryValueGuard.h"
#include "ReplacerFlow.h"
#include "ReplacerMessages.h"
#include "ScopedHandle.h"
#include "ScratchFolder.h"
#include "StandinLogFile.h"
#include "TraceCapture.h"
#include "WindowProbe.h"

namespace {

const char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";

// Only the time limit for modules differs between the tests: 1500 ms where it must be reached, 800
// ms where it must pass without effect.
ReplacerTimings ShortTimings(DWORD moduleTimeoutMs)
{
    ReplacerTimings timings;
    timings.signalDelayMs = 0;
    timings.firstCheckMs = 100;
    timings.checkMs = 50;
    timings.moduleTimeoutMs = moduleTimeoutMs;
    timings.serviceStopWaitMs = 5000;
    timings.serviceStartPollMs = 50;
    timings.serviceStartPolls = 100;
    timings.serviceStartPauseMs = 100;
    return timings;
}

// Hosts the flow in a hidden window: its timers and the modules' answers reach
// the flow; prompts and the end are counted.
class FlowHost : public ReplacerFlow::Host {
public:
    FlowHost()
    {
        // The class stays registered after a host is gone. For a later host the registration fails
        // because the name is taken, and its window uses the class already there, with the same
        // Proc.
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ReplacerFlowTestHost";
        RegisterClassA(&windowClass);
        // The last argument hands this object to Proc, which stores it when WM_NCCREATE arrives.
        window_ = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  windowClass.hInstance, this);
    }
    // Runs before the members are destroyed, so messages sent while the window goes down still
    // find a valid flow_.
    ~FlowHost() { DestroyWindow(window_); }
    FlowHost(const FlowHost&) = delete;
    FlowHost& operator=(const FlowHost&) = delete;

    // Builds the folder list and starts the flow, as the dialog's initialisation does.
    void Start(const ReplacerFlow::Setup& setup)
    {
        flow_.reset(new ReplacerFlow(*this, setup));
        // The list of folders has to exist before the flow starts working.
        flow_->BuildDirectoryList();
        flow_->Start();
    }
    // Takes this thread's messages until the flow prompts or ends.
    bool RunToPromptOrEnd(DWORD timeout = 20000)
    {
        // False means that the time ran out with neither a prompt nor an end.
        return WindowProbe::WaitUntil([this] { return prompts > 0 || ended; }, timeout);
    }
    // Takes this thread's messages for a while.
    void Pump(DWORD milliseconds)
    {
        // The condition is never met, so this always takes the full time while timers and answers
        // go on reaching the flow.
        WindowProbe::WaitUntil([] { return false; }, milliseconds);
    }

    HWND FlowWindow() const override { return window_; }
    void ShowRebootPrompt() override { ++prompts; }
    void EndRun(int runResult) override
    {
        ended = true;
        result = runResult;
    }

    // A count and not a flag, so that a second prompt would be noticed.
    int prompts = 0;
    bool ended = false;
    int result = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        // Null for messages that come before WM_NCCREATE; those go to the default handling.
        FlowHost* self = reinterpret_cast<FlowHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // The window exists before Start creates the flow, so messages in between must not be
        // passed on.
        if (self != nullptr && self->flow_) {
            // A timer the flow does not claim as its own falls through to DefWindowProcA.
            if (message == WM_TIMER && self->flow_->OnTimer(wParam))
                return 0;
            if (message == ReplacerMessages::SignalIn) {
                self->flow_->OnSignalIn(static_cast<DWORD>(wParam));
                return 0;
            }
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    std::unique_ptr<ReplacerFlow> flow_;
};

size_t CountLines(const std::string& text, const std::string& line)
{
    size_t count = 0;
    // The line end is part of the search, so a line that goes on after the text is not counted: in
    // "x\nxy\nx\n" the line "x" counts twice.
    for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1))
        ++count;
    return count;
}

// True when a string containing the source is followed directly by one containing the target.
// Parts are enough, as the system stores these paths with a prefix. Writing i + 1 < size() also
// keeps an empty list from wrapping below zero.
bool HasRenamePair(const std::vector<std::string>& operations, const std::string& source, const std::string& target)
{
    for (size_t i = 0; i + 1 < operations.size(); ++i) {
        if (operations[i].find(source) != std::string::npos && operations[i + 1].find(target) != std::string::npos)
            return true;
    }
    return false;
}

// A product folder with a running service, a module that answers the signal,
// a pending file with a free target and one whose target this process locks.
class ReplacerFlowTest : public ::testing::Test {
protected:
    // free.dll has only its pending file and engine.dll has both, so one target is free and the
    // other can be locked. The folder comes first, the settings are loaded once live.ini is
    // written, and the service must have logged its start before a test goes on.
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectoryA(Product().c_str(), nullptr));
        ASSERT_TRUE(scratch_.CopyFromBuild("standin_service.exe", "prod\\" + service_));
        ASSERT_TRUE(scratch_.CopyFromBuild("standin_module.exe", "prod\\" + module_));
        ASSERT_TRUE(scratch_.Write("prod\\free.dll.zelpnd", "new free"));
        ASSERT_TRUE(scratch_.Write("prod\\engine.dll", "old engine"));
        ASSERT_TRUE(scratch_.Write("prod\\engine.dll.zelpnd", "new engine"));
        ASSERT_TRUE(scratch_.Write("live.ini", "[Settings]\r\nProducts=1\r\nPathToProd0=" + Product() +
                                                   "\r\nServ0000=" + service_ + "\r\n"));
        settings_.reset(ProfileFile::Load(scratch_.File("live.ini").c_str()));
        ASSERT_TRUE(settings_);
        ASSERT_TRUE(serviceChild_.Start(Product() + "\\" + service_, ""));
        ASSERT_TRUE(Services().WaitFor(service_, "start"));
    }

    // Starts the module; "/stay" answers the signal but never ends.
    void StartModule(const std::string& arguments)
    {
        // The log keeps the starts of earlier rounds, so the wait is for one more than it holds
        // now; otherwise an old entry would satisfy it at once.
        const size_t started = Modules().Find(module_, "start").size();
        ASSERT_TRUE(moduleChild_.Start(Product() + "\\" + module_, arguments));
        ASSERT_TRUE(Modules().WaitFor(module_, "start", started + 1));
    }
    HANDLE LockEngine() const
    {
        // Share mode 0 keeps others from opening, replacing or renaming the file for as long as
        // this handle is open.
        return CreateFileA(scratch_.File("prod\\engine.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ReplacerFlow::Setup Setup(bool showPrompt, DWORD moduleTimeoutMs) const
    {
        ReplacerFlow::Setup setup;
        setup.options.showPrompt = showPrompt;
        // Only a pointer is passed on: settings_ keeps the ownership and must outlive the flow.
        setup.settings = settings_.get();
        setup.programFolder = scratch_.File("program\\");
        setup.timings = ShortTimings(moduleTimeoutMs);
        return setup;
    }
    std::string Product() const { return scratch_.File("prod"); }
    StandinLogFile Services() const { return StandinLogFile(scratch_.File("prod\\services.log")); }
    StandinLogFile Modules() const { return StandinLogFile(scratch_.File("prod\\modules.log")); }

    // The process id keeps the names of parallel test runs apart, which matters because
    // ProcessCleanup kills by name.
    const std::string service_ = "svc_flow_" + std::to_string(GetCurrentProcessId()) + ".exe";
    const std::string module_ = "mod_flow_" + std::to_string(GetCurrentProcessId()) + ".exe";
    ScratchFolder scratch_{"flow"};
    // Declared after the names it copies and after scratch_, so on destruction it ends the
    // processes before the folder with their executables is removed.
    ProcessCleanup cleanup_{{service_, module_}};
    RegistryValueGuard renames_{HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations"};
    ProfilePtr settings_;
    ChildProcess serviceChild_;
    ChildProcess moduleChild_;
};

// With "/stay" the module answers but does not go, so the flow has to give up waiting: it replaces
// what it can, leaves the services alone, and then prompts or ends.
TEST_F(ReplacerFlowTest, ModulesThatNeverEndReachTheTimeLimit)
{
    // The case without a lock stands last: SetUp writes engine.dll.zelpnd only once, and this is
    // the round in which it can be put in place at once.
    const struct {
        const char* name;
        bool showPrompt;
        bool locked;
        bool prompted;
    } cases[] = {
        {"locked target, prompt allowed", true, true, true},
        {"locked target, automatic", false, true, false},
        {"nothing locked", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before used the pending file up, so it is written again.
        ASSERT_TRUE(scratch_.Write("prod\\free.dll.zelpnd", "new free"));
        StartModule("/stay");
        ScopedHandle lock(c.locked ? LockEngine() : nullptr);

        TraceCapture trace;
        FlowHost host;
        // With a first check after 100 ms and one every 50 ms, 1500 ms leave room for about 28
        // checks; the test asks for only two, since timer messages may come late.
        host.Start(Setup(c.showPrompt, 1500));
        ASSERT_TRUE(host.RunToPromptOrEnd());

        EXPECT_EQ(c.prompted ? 1 : 0, host.prompts);
        EXPECT_EQ(!c.prompted, host.ended);
        // 0 is the initial value and shows that EndRun was not called; a run that ends at the
        // limit reports IDCANCEL.
        EXPECT_EQ(c.prompted ? 0 : IDCANCEL, host.result);
        // The module answered and was waited for on every check until the limit.
        EXPECT_GE(CountLines(trace.Text(), "FERNIX: OnTimer -> ID_CHECK"), 2u) << trace.Text();
        EXPECT_EQ(0u, CountLines(trace.Text(), "FERNIX: all down, now stop services"));
        // What can be replaced is replaced; the services were never stopped.
        EXPECT_EQ("new free", scratch_.Read("prod\\free.dll"));
        EXPECT_TRUE(serviceChild_.Running());
        EXPECT_TRUE(Services().Find(service_, "stop").empty());
        // The pair must be there exactly when the target was locked; a free target needs no
        // delayed rename.
        EXPECT_EQ(c.locked, HasRenamePair(renames_.ReadMultiString(), scratch_.File("prod\\engine.dll.zelpnd"),
                                          scratch_.File("prod\\engine.dll")));
        // Nothing is started again on this path.
        EXPECT_EQ(std::string::npos, trace.Text().find("RunProgram"));
        EXPECT_EQ(std::string::npos, trace.Text().find("starting "));
        // This module never ends by itself and would still be running in the next round.
        moduleChild_.Kill();
        // Otherwise the pair of this round could satisfy or spoil the check of the next.
        renames_.Delete();
        // Makes free.dll a target that does not exist yet, as SetUp left it.
        ASSERT_TRUE(DeleteFileA(scratch_.File("prod\\free.dll").c_str()));
    }
}

// Here the module ends when asked, so the flow goes on to stop the service and meets the locked
// file after that. While the prompt is open, the time limit must not set anything going again.
TEST_F(ReplacerFlowTest, PromptKeepsServicesDownAndOutlivesTheTimeLimit)
{
    StartModule("");
    ScopedHandle lock(LockEngine());
    ASSERT_TRUE(lock.IsValid());

    TraceCapture trace;
    FlowHost host;
    // The limit of 800 ms runs out well within the 2000 ms pumped below, while the prompt is still
    // open.
    host.Start(Setup(true, 800));
    ASSERT_TRUE(host.RunToPromptOrEnd());
    ASSERT_EQ(1, host.prompts);
    EXPECT_TRUE(trace.HasLine("FERNIX: all down, now stop services")) << trace.Text();
    EXPECT_TRUE(serviceChild_.Wait(0));

    // Long past the time limit: no second replacement, no end, nothing started.
    host.Pump(2000);
    EXPECT_EQ(1, host.prompts);
    EXPECT_FALSE(host.ended);
    // One such line means that the replacement ran once; a late timer that ran it again would add
    // a second.
    EXPECT_EQ(1u, CountLines(trace.Text(), "FERNIX: MoveFileEx(" + scratch_.File("prod\\engine.dll.zelpnd") +
                                                ", " + scratch_.File("prod\\engine.dll") + ")"))
        << trace.Text();
    EXPECT_EQ(std::string::npos, trace.Text().find("RunProgram"));
    EXPECT_EQ(std::string::npos, trace.Text().find("starting "));
    // The single start is the one from SetUp.
    EXPECT_EQ(1u, Services().Find(service_, "start").size());
}

}  // namespace
