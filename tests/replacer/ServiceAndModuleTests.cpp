// Bringing the suite down and up again: services named in live.ini, modules
// that answer the signal (the real console among them), and the console mode.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <ChildProcess.h>
#include <ProcessCleanup.h>
#include <StandinLogFile.h>
#include <WindowProbe.h>
#include "ReplacerInstall.h"
#include "ReplacerRun.h"
#include "TestPaths.h"
#include "taskvue.h"

namespace {

const char kConsole[] = "tolvane.exe";

// Starts a program of a scratch folder and waits until its stand-in log shows it.
::testing::AssertionResult StartLogged(ChildProcess* child, const std::string& path, const std::string& arguments,
                                       const StandinLogFile& log)
{
    const std::string name = TestPaths::Lower(path.substr(path.find_last_of('\\') + 1));
    const size_t before = log.Find(name, "start").size();
    if (!child->Start(path, arguments) || !log.WaitFor(name, "start", before + 1))
        return ::testing::AssertionFailure() << path << " did not start";
    return ::testing::AssertionSuccess();
}

// Starts the console and answers its main window, once shown.
HWND StartConsole(ChildProcess* console, const ReplacerInstall& install)
{
    if (!install.InstallConsole() || !console->Start(install.Console(), ""))
        return nullptr;
    HWND window = nullptr;
    WindowProbe::WaitUntil([&] {
        window = WindowProbe::FindTopLevel(console->Id());
        return window != nullptr && IsWindowVisible(window);
    });
    return window;
}

// A console started again by the replacer: another process of the same program.
bool ConsoleRestarted(DWORD previousId)
{
    return WindowProbe::WaitUntil([&] {
        const int running = TaskvueFindProcess(kConsole);
        return running != -1 && static_cast<DWORD>(running) != previousId;
    });
}

TEST(Services, StopInListOrderAndStartInReverseOrderSecondsApart)
{
    ReplacerInstall install;
    const std::string a = TestPaths::Unique("svc_a"), b = TestPaths::Unique("svc_b"), c = TestPaths::Unique("svc_c");
    ProcessCleanup cleanup({a, b, c});
    // Serv0002 is missing, so Serv0003 is never read.
    install.WriteSettings("Serv0000=" + a + "\r\nServ0001=" + b + "\r\nServ0003=" + c + "\r\n");
    const StandinLogFile log(install.product.File("services.log"));
    ChildProcess serviceA, serviceB, serviceC;
    for (const auto& service : {std::make_pair(&serviceA, a), std::make_pair(&serviceB, b),
                                std::make_pair(&serviceC, c)}) {
        ASSERT_FALSE(install.InstallCopy(install.product, "standin_service.exe", service.second).empty());
        ASSERT_TRUE(StartLogged(service.first, install.product.File(service.second), "", log));
    }

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();

    // Stopped with " stop" in list order, each one gone before the next is stopped.
    const std::vector<StandinLogFile::Entry> stopA = log.Find(a, "stop"), stopB = log.Find(b, "stop");
    const std::vector<StandinLogFile::Entry> endA = log.Find(a, "end");
    ASSERT_EQ(1u, stopA.size());
    ASSERT_EQ(1u, stopB.size());
    ASSERT_EQ(1u, endA.size());
    EXPECT_LE(stopA[0].tick, endA[0].tick);
    EXPECT_LE(endA[0].tick, stopB[0].tick);
    EXPECT_TRUE(serviceA.Wait(0));
    EXPECT_TRUE(serviceB.Wait(0));
    // Started with " start" in reverse order, at least 3 seconds apart.
    const std::vector<StandinLogFile::Entry> startA = log.Find(a, "start"), startB = log.Find(b, "start");
    ASSERT_EQ(2u, startA.size());
    ASSERT_EQ(2u, startB.size());
    EXPECT_GE(static_cast<long>(startA[1].tick - startB[1].tick), 3000L);
    EXPECT_NE(-1, TaskvueFindProcess(a.c_str()));
    EXPECT_NE(-1, TaskvueFindProcess(b.c_str()));
    // The service after the gap was never touched.
    EXPECT_TRUE(log.Find(c, "stop").empty());
    EXPECT_TRUE(serviceC.Running());

    const int stoppingA = run.FindLine("FERNIX: stopping " + a + "... wait max 30 seconds");
    const int stoppedA = run.FindLine("FERNIX: " + a + " stopped");
    const int stoppingB = run.FindLine("FERNIX: stopping " + b + "... wait max 30 seconds");
    const int startingB = run.FindLine("FERNIX: starting " + b + "... wait max 30 seconds");
    const int startedB = run.FindLine("FERNIX: " + b + " started after ");
    const int startingA = run.FindLine("FERNIX: starting " + a + "... wait max 30 seconds");
    EXPECT_TRUE(stoppingA >= 0 && stoppingA < stoppedA && stoppedA < stoppingB && stoppingB < startingB &&
                startingB < startedB && startedB < startingA)
        << run.Output();
    EXPECT_EQ(-1, run.FindLine("FERNIX: stopping " + c)) << run.Output();
}

TEST(Modules, AnswersFromProductProgramsAreWaitedForAndStartAgain)
{
    ReplacerInstall install;
    const std::string service = TestPaths::Unique("svc_m"), idle = TestPaths::Unique("idle_m");
    const std::string module = TestPaths::Unique("mod_m"), outsider = TestPaths::Unique("out_m");
    const std::string voraza = "VoRaZa.exe";
    ProcessCleanup cleanup({service, idle, module, outsider, "voraza.exe", kConsole});
    install.WriteSettings("Serv0000=" + service + "\r\nServ0001=" + idle + "\r\n");
    const StandinLogFile services(install.product.File("services.log"));
    const StandinLogFile productModules(install.product.File("modules.log"));
    const StandinLogFile outsideModules(install.elsewhere.File("modules.log"));
    const std::string modulePath = install.InstallCopy(install.product, "standin_module.exe", module);
    const std::string vorazaPath = install.InstallCopy(install.product, "standin_module.exe", voraza);
    const std::string outsiderPath = install.InstallCopy(install.elsewhere, "standin_module.exe", outsider);
    ASSERT_FALSE(install.InstallCopy(install.product, "standin_service.exe", service).empty());
    ASSERT_FALSE(install.InstallCopy(install.product, "standin_service.exe", idle).empty());

    ChildProcess console, serviceChild, moduleChild, vorazaChild, outsiderChild;
    // The console shows its main window once the services run.
    ASSERT_TRUE(StartLogged(&serviceChild, install.product.File(service), "", services));
    ASSERT_NE(nullptr, StartConsole(&console, install));
    ASSERT_TRUE(StartLogged(&moduleChild, modulePath, "", productModules));
    ASSERT_TRUE(StartLogged(&vorazaChild, vorazaPath, "/stay", productModules));
    ASSERT_TRUE(StartLogged(&outsiderChild, outsiderPath, "", outsideModules));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    // The answering modules end, except the one that hangs: the replacer keeps checking.
    ASSERT_TRUE(console.Wait(15000) && moduleChild.Wait(15000) && outsiderChild.Wait(15000));
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return run.CountLines("FERNIX: OnTimer -> ID_CHECK") >= 3; }));
    EXPECT_TRUE(vorazaChild.Running());
    EXPECT_TRUE(services.Find(service, "stop").empty());
    EXPECT_TRUE(run.HasLine("FERNIX: OnSignalIn: " + TestPaths::Lower(install.Console()))) << run.Output();
    EXPECT_TRUE(run.HasLine("FERNIX: OnSignalIn: " + TestPaths::Lower(vorazaPath)));
    const DWORD vorazaKilled = GetTickCount();
    vorazaChild.Kill();
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    const std::vector<StandinLogFile::Entry> stops = services.Find(service, "stop");
    ASSERT_EQ(1u, stops.size());
    EXPECT_GE(static_cast<long>(stops[0].tick - vorazaKilled), 0L);
    // The console comes back from its lower-cased path once the services are up.
    const int serviceStart = run.FindLine("FERNIX: starting " + service);
    const int consoleRun = run.FindLineAnyCase("FERNIX: RunProgram(" + install.Console() + ")");
    EXPECT_TRUE(serviceStart >= 0 && serviceStart < consoleRun) << run.Output();
    EXPECT_TRUE(ConsoleRestarted(console.Id()));
    EXPECT_TRUE(productModules.WaitFor(module, "start", 2));
    // Waited for but never started again: the hanging module, and the one
    // outside the product.
    EXPECT_EQ(-1, run.FindLineAnyCase("FERNIX: RunProgram(" + vorazaPath));
    EXPECT_TRUE(run.HasLine("FERNIX: OnSignalIn: process " + std::to_string(outsiderChild.Id()) + " at \"" +
                            TestPaths::Lower(outsiderPath) +
                            "\" is outside the product folders, waited for but not started again"))
        << run.Output();
    EXPECT_EQ(-1, run.FindLineAnyCase("FERNIX: RunProgram(" + outsiderPath));
    // Every start happens before the replacer ends: what it did not start is not running now.
    EXPECT_EQ(-1, TaskvueFindProcess(voraza.c_str()));
    EXPECT_EQ(-1, TaskvueFindProcess(outsider.c_str()));
    // A service that was not running is neither stopped nor started.
    EXPECT_EQ(-1, run.FindLine("FERNIX: stopping " + idle));
    EXPECT_TRUE(services.Find(idle, "start").empty());
    EXPECT_EQ(-1, TaskvueFindProcess(idle.c_str()));
}

std::string ShortPath(const std::string& path)
{
    char buffer[MAX_PATH] = "";
    const DWORD length = GetShortPathNameA(path.c_str(), buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(buffer) : std::string();
}

// At log-on the console starts from its Run value, the 8.3 short path; the
// updater may start the replacer that way too. The console still counts as a
// program of the product and comes back after the upgrade.
TEST(Modules, ConsoleStartedThroughItsShortPathComesBack)
{
    ReplacerInstall install;
    const std::string service = TestPaths::Unique("svc_s");
    ProcessCleanup cleanup({service, kConsole});
    install.WriteSettings("Serv0000=" + service + "\r\n");
    const StandinLogFile services(install.product.File("services.log"));
    ASSERT_FALSE(install.InstallCopy(install.product, "standin_service.exe", service).empty());
    ASSERT_TRUE(install.InstallConsole());
    const std::string shortConsole = ShortPath(install.Console());
    const std::string shortReplacer = ShortPath(install.Replacer());
    ASSERT_FALSE(shortConsole.empty());
    ASSERT_NE(TestPaths::Lower(install.Console()), TestPaths::Lower(shortConsole)) << "no short name";

    // The console shows its main window once the services run.
    ChildProcess serviceChild, console;
    ASSERT_TRUE(StartLogged(&serviceChild, install.product.File(service), "", services));
    ASSERT_TRUE(console.Start(shortConsole, ""));
    ASSERT_TRUE(WindowProbe::WaitUntil([&] {
        const HWND window = WindowProbe::FindTopLevel(console.Id());
        return window != nullptr && IsWindowVisible(window);
    }));

    ChildProcess replacer;
    const std::string trace = install.NewTraceFile();
    ASSERT_TRUE(replacer.Start(shortReplacer, "", trace));
    ASSERT_TRUE(replacer.Wait(60000));
    std::ifstream file(trace, std::ios::binary);
    const std::string output((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    EXPECT_NE(std::string::npos, output.find("FERNX: nResponse is 1")) << output;
    EXPECT_EQ(std::string::npos, output.find("outside the product folders")) << output;
    EXPECT_TRUE(ConsoleRestarted(console.Id())) << output;
}

// While the replacer waits hidden for its modules, nobody can have answered a
// prompt: a Cancel from any process, a close request or Escape must not end
// the run with the modules already closed.
TEST(Modules, HiddenReplacerIgnoresCancelAndCloseRequests)
{
    ReplacerInstall install;
    const std::string module = TestPaths::Unique("mod_hid");
    ProcessCleanup cleanup({module});
    install.WriteSettings();
    const StandinLogFile modules(install.product.File("modules.log"));
    const std::string modulePath = install.InstallCopy(install.product, "standin_module.exe", module);
    ChildProcess moduleChild;
    ASSERT_TRUE(StartLogged(&moduleChild, modulePath, "/stay", modules));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return run.HasLine("FERNIX: OnSignalIn: " + TestPaths::Lower(modulePath)); }))
        << run.Output();
    const HWND dialog = run.Dialog();
    ASSERT_NE(nullptr, dialog);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    // Each request reaches the dialog as its Cancel, which leaves a trace line.
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return run.CountLines("FERNIX: Cancel while hidden, ignored") >= 4; }))
        << run.Output();
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(-1, run.FindLine("FERNX: nResponse")) << run.Output();
    EXPECT_FALSE(run.EverVisible());

    // The run goes on as if nothing had come: the module ends, and everything starts again.
    moduleChild.Kill();
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    EXPECT_TRUE(modules.WaitFor(module, "start", 2));
}

TEST(Modules, ConsoleModeClosesAndRestartsOnlyTheConsole)
{
    ReplacerInstall install;
    const std::string service = TestPaths::Unique("svc_cm"), module = TestPaths::Unique("mod_cm");
    ProcessCleanup cleanup({service, module, kConsole});
    install.WriteSettings("Serv0000=" + service + "\r\n");
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "engine.dll.zelpnd", "new engine"));
    const StandinLogFile services(install.product.File("services.log"));
    const StandinLogFile modules(install.product.File("modules.log"));
    const std::string modulePath = install.InstallCopy(install.product, "standin_module.exe", module);
    ASSERT_FALSE(install.InstallCopy(install.product, "standin_service.exe", service).empty());

    ChildProcess console, serviceChild, moduleChild;
    ASSERT_TRUE(StartLogged(&serviceChild, install.product.File(service), "", services));
    const HWND consoleWindow = StartConsole(&console, install);
    ASSERT_NE(nullptr, consoleWindow);
    ASSERT_TRUE(StartLogged(&moduleChild, modulePath, "", modules));

    const UINT_PTR handle = reinterpret_cast<UINT_PTR>(consoleWindow);
    ReplacerRun run(install);
    ASSERT_TRUE(run.Start("/tolvane:" + std::to_string(handle)));
    ASSERT_TRUE(run.WaitForEnd());

    char hex[16];
    std::snprintf(hex, sizeof(hex), "%x", static_cast<unsigned>(handle));
    EXPECT_TRUE(run.HasLine(std::string("FERNIX: tolvane window: ") + hex)) << run.Output();
    EXPECT_TRUE(run.HasLineAnyCase("FERNIX RunProgram[" + install.Console() + "] returned 1")) << run.Output();
    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1"));
    EXPECT_TRUE(console.Wait(0));
    EXPECT_TRUE(ConsoleRestarted(console.Id()));
    // Only the console was signalled; services and files were left alone.
    EXPECT_TRUE(modules.Find(module, "signal").empty());
    EXPECT_TRUE(moduleChild.Running());
    EXPECT_EQ(-1, run.FindLine("FERNIX: all down, now stop services"));
    EXPECT_TRUE(services.Find(service, "stop").empty());
    EXPECT_TRUE(serviceChild.Running());
    EXPECT_TRUE(ReplacerInstall::Exists(install.product, "engine.dll.zelpnd"));
    EXPECT_FALSE(ReplacerInstall::Exists(install.product, "engine.dll"));
}

}  // namespace
