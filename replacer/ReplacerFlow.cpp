#include "ReplacerFlow.h"
#include <vector>
#include "FileSecurity.h"
#include "FolderRights.h"
#include "ReplacerMessages.h"
#include "TraceLog.h"

ReplacerFlow::ReplacerFlow(Host& host, const Setup& setup)
    : host_(host),
      options_(setup.options),
      settings_(setup.settings),
      programFolder_(setup.programFolder),
      windowsNt_(setup.windowsNt),
      timings_(setup.timings),
      services_(setup.timings),
      pendingFiles_(setup.windowsNt),
      record_(setup.settings, setup.timings.moduleReadyMs)
{
    services_.SetBeforeStop([this](const std::string& path) { record_.NoteServiceStopping(path); });
}

void ReplacerFlow::BuildDirectoryList()
{
    pendingFiles_.BuildDirectoryList(settings_);
    // What other processes report is acted on only inside these folders, and
    // only inside those that deserve trust.
    std::vector<std::string> folders = pendingFiles_.ProductFolders();
    if (!programFolder_.empty()) {
        std::string why;
        const FolderRights::Verdict verdict =
            FolderRights::Judge(FileSecurity::FolderFacts(programFolder_, windowsNt_), &why);
        if (verdict == FolderRights::Verdict::Trusted)
            folders.insert(folders.begin(), programFolder_);
        else
            TraceLog::Write("FERNIX: program folder %s is not trusted, %s%s%s: nothing in it is started or stopped",
                            programFolder_.c_str(), FolderRights::Describe(verdict), why.empty() ? "" : " ",
                            why.c_str());
    }
    modules_.SetProductFolders(folders);
    services_.SetProductFolders(folders);
    record_.Load(folders);
}

void ReplacerFlow::Start()
{
    // What a run that was cut off left stopped comes back before anything else.
    record_.StartLeftStopped(services_, modules_);
    Sleep(timings_.signalDelayMs);
    const WPARAM asker = reinterpret_cast<WPARAM>(host_.FlowWindow());
    record_.NoteSignalled(options_.consoleMode ? options_.consoleWindow : nullptr, modules_);
    if (options_.consoleMode) {
        PostMessageA(options_.consoleWindow, ReplacerMessages::SignalOut, asker, 0);
        TraceLog::Write("FERNIX: tolvane window: %x",
                        static_cast<unsigned>(reinterpret_cast<UINT_PTR>(options_.consoleWindow)));
    } else {
        PostMessageA(HWND_BROADCAST, ReplacerMessages::SignalOut, asker, 0);
    }
    SetTimer(host_.FlowWindow(), kCheckTimer, timings_.firstCheckMs, nullptr);
    SetTimer(host_.FlowWindow(), kTimeoutTimer, timings_.moduleTimeoutMs, nullptr);
}

void ReplacerFlow::OnSignalIn(DWORD processId)
{
    record_.NoteAnswered(processId, modules_);
    modules_.OnSignalIn(processId);
}

bool ReplacerFlow::OnTimer(UINT_PTR timer)
{
    if (timer == kCheckTimer)
        OnCheck();
    else if (timer == kTimeoutTimer)
        OnTimeout();
    else
        return false;
    return true;
}

void ReplacerFlow::OnCheck()
{
    KillTimer(host_.FlowWindow(), kCheckTimer);
    TraceLog::Write("FERNIX: OnTimer -> ID_CHECK");
    if (!modules_.AllDown()) {
        SetTimer(host_.FlowWindow(), kCheckTimer, timings_.checkMs, nullptr);
        return;
    }
    // The console asked only for itself to be restarted: services and files stay as they are.
    if (options_.consoleMode) {
        modules_.RestartFirstModule();
        record_.Finish(services_, modules_);
        host_.EndRun(IDOK);
        return;
    }
    record_.OnModulesDown();
    TraceLog::Write("FERNIX: all down, now stop services");
    services_.StopServices(settings_);
    const int rebootNeeded = pendingFiles_.ReplaceAllPending();
    if (rebootNeeded && options_.showPrompt) {
        // Services and modules stay down until the user answers.
        Prompt();
        return;
    }
    services_.StartServices();
    modules_.RestartModules();
    record_.Finish(services_, modules_);
    host_.EndRun(IDOK);
}

void ReplacerFlow::OnTimeout()
{
    // Some module never ended: replace what can be replaced, without stopping services.
    KillTimer(host_.FlowWindow(), kCheckTimer);
    KillTimer(host_.FlowWindow(), kTimeoutTimer);
    const int rebootNeeded = pendingFiles_.ReplaceAllPending();
    if (rebootNeeded && options_.showPrompt)
        Prompt();
    else
        host_.EndRun(IDCANCEL);
}

void ReplacerFlow::Prompt()
{
    host_.ShowRebootPrompt();
    // The time limit must never end a prompt the user is reading.
    KillTimer(host_.FlowWindow(), kTimeoutTimer);
}
