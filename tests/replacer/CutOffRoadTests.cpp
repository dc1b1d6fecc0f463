// The upgrade road cut off at each of its steps. fernix runs under this test
// as its debugger; it traces every step (a module's answer, a service's stop,
// each replaced file, each start) to the debugger output, and the test ends it
// while it waits inside the trace call of the chosen step. After every cut no
// target is missing or partial and everything that is down is in the record of
// live.ini; the next run then puts every pending file in place and everything
// that ran before the upgrade runs again.
//
// Every step of the modules and services is cut (after each module's answer,
// after all have ended, after each service's stop and start, before each
// module's start), and of the file steps the first, the middle and the last:
// a cut between two files is the same situation whichever the files are, and
// each cut costs a fresh suite and two runs (about 13 s under Wine).
// The fernix here is the program built with short waits.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <ChildProcess.h>
#include <ProcessCleanup.h>
#include <ProfileFile.h>
#include <StandinLogFile.h>
#include <StoppedRecord.h>
#include "FileSecurity.h"
#include "PendingOwner.h"
#include "DebuggedRun.h"
#include "ReplacerInstall.h"
#include "TestPaths.h"
#include "taskvue.h"

namespace {

const DWORD kRunTime = 60000;
const char kNewMark[] = "\0cut-off road: new version";

struct PendingFile {
    std::string target;
    std::string oldBytes;  // empty: the pending file is a new file
    std::string newBytes;
    // In the system folder's tree fernix takes only what an administrator
    // owns; another owner's pending file stays where it is, and so does its target.
    bool taken = true;
};

// One stand-in the suite runs before the upgrade.
struct Program {
    std::string path;
    bool service;
};

bool StartsWith(const std::string& text, const char* start) { return text.compare(0, strlen(start), start) == 0; }

bool EndsWith(const std::string& text, const char* end)
{
    const size_t size = strlen(end);
    return text.size() >= size && text.compare(text.size() - size, size, end) == 0;
}

// The lines that report a step of the road, once it is done (or, for a stop
// and a start, once it is about to be done).
// What kind of step a line reports; empty for a line that is no step.
std::string StepKind(const std::string& line)
{
    for (const char* start : {"FERNIX: OnSignalIn: ", "FERNIX: all down", "FERNIX: stopping ", "FERNIX: replaced ",
                              "FERNIX: starting ", "FERNIX: RunProgram("}) {
        if (StartsWith(line, start))
            return start;
    }
    if (!StartsWith(line, "FERNIX: "))
        return std::string();
    if (EndsWith(line, " stopped"))
        return "stopped";
    return line.find(" started after ") != std::string::npos ? "started" : std::string();
}

bool IsStep(const std::string& line) { return !StepKind(line).empty(); }

bool IsFileStep(const std::string& line) { return StartsWith(line, "FERNIX: replaced "); }

std::string Lower(const std::string& text) { return TestPaths::Lower(text); }

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

bool Runs(const std::string& path) { return TaskvueFindProcess(FileName(path).c_str()) != -1; }

// A suite in scratch folders: two product folders and a folder in the system
// directory with a few hundred pending files, two services and two modules,
// one of each with a new version of its own executable waiting.
class CutOffSuite {
public:
    CutOffSuite()
        : systemFolder_(TestPaths::SystemDirectory() + "\\haldrex-cutoff-" + std::to_string(GetCurrentProcessId())),
          serviceA_(TestPaths::Unique("cut_svca")),
          serviceB_(TestPaths::Unique("cut_svcb")),
          moduleA_(TestPaths::Unique("cut_moda")),
          moduleB_(TestPaths::Unique("cut_modb")),
          cleanup_({serviceA_, serviceB_, moduleA_, moduleB_})
    {
        // The same program, built with short waits.
        install.program.CopyFromBuild("fernix_quick.exe", "fernix.exe");
    }
    ~CutOffSuite() { ScratchFolder::RemoveTree(systemFolder_ + "\\"); }
    CutOffSuite(const CutOffSuite&) = delete;
    CutOffSuite& operator=(const CutOffSuite&) = delete;

    // Writes live.ini and the files (filesPerFolder in each product folder,
    // half as many in the system folder) and starts the stand-ins.
    ::testing::AssertionResult Prepare(int filesPerFolder)
    {
        install.program.Write("live.ini", "[Settings]\r\nProducts=2\r\nPathToProd0=" + install.ProductFolder() +
                                              "\r\nPathToProd1=" + Folder(product2) + "\r\nServ0000=" + serviceA_ +
                                              "\r\nServ0001=" + serviceB_ + "\r\n");
        CreateDirectoryA(systemFolder_.c_str(), nullptr);
        AddFiles(install.ProductFolder(), "one", filesPerFolder);
        AddFiles(Folder(product2), "two", filesPerFolder);
        AddFiles(systemFolder_, "sys", filesPerFolder / 2);
        const std::string serviceBytes = ScratchFolder::ReadBytes(ScratchFolder::BuildFolder() + "standin_service.exe");
        const std::string moduleBytes = ScratchFolder::ReadBytes(ScratchFolder::BuildFolder() + "standin_module.exe");
        const std::string mark(kNewMark, sizeof(kNewMark) - 1);
        programs = {{install.product.File(serviceA_), true},
                    {product2.File(serviceB_), true},
                    {install.product.File(moduleA_), false},
                    {product2.File(moduleB_), false}};
        for (const Program& program : programs) {
            const std::string& bytes = program.service ? serviceBytes : moduleBytes;
            ScratchFolder::WriteBytes(program.path, bytes);
            if (!ScratchFolder::Exists(program.path))
                return ::testing::AssertionFailure() << program.path << " not written";
        }
        // New versions of a service's and a module's own executable: they can
        // only be put in place while those are down.
        for (const std::string& path : {programs[0].path, programs[3].path}) {
            const std::string& bytes = path == programs[0].path ? serviceBytes : moduleBytes;
            files.push_back({path, bytes, bytes + mark});
            ScratchFolder::WriteBytes(path + ".zelpnd", bytes + mark);
        }
        for (const Program& program : programs) {
            children_.emplace_back(new ChildProcess);
            const std::string log = program.path.substr(0, program.path.find_last_of('\\') + 1) +
                                    (program.service ? "services.log" : "modules.log");
            if (!children_.back()->Start(program.path, "") ||
                !StandinLogFile(log).WaitFor(Lower(FileName(program.path)), "start"))
                return ::testing::AssertionFailure() << program.path << " did not start";
        }
        return ::testing::AssertionSuccess();
    }

    // No target is missing or partial: each holds its old or its new bytes,
    // and one whose pending file is gone holds the new bytes.
    ::testing::AssertionResult NothingMissingOrPartial() const
    {
        for (const PendingFile& file : files) {
            const bool pending = ScratchFolder::Exists(file.target + ".zelpnd");
            const std::string now = ScratchFolder::ReadBytes(file.target);
            if (pending && ScratchFolder::ReadBytes(file.target + ".zelpnd") != file.newBytes)
                return ::testing::AssertionFailure() << file.target << ".zelpnd changed";
            if (now == file.newBytes || (pending && now == (file.oldBytes.empty() ? "<missing>" : file.oldBytes)))
                continue;
            return ::testing::AssertionFailure() << file.target << " holds " << now.substr(0, 40)
                                                 << (pending ? " beside its pending file" : " without a pending file");
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult AllInPlace() const
    {
        for (const PendingFile& file : files) {
            if (!file.taken) {
                const std::string old = file.oldBytes.empty() ? "<missing>" : file.oldBytes;
                if (ScratchFolder::ReadBytes(file.target + ".zelpnd") != file.newBytes ||
                    ScratchFolder::ReadBytes(file.target) != old)
                    return ::testing::AssertionFailure() << file.target << " was not left as it was";
                continue;
            }
            if (ScratchFolder::Exists(file.target + ".zelpnd") || ScratchFolder::ReadBytes(file.target) != file.newBytes)
                return ::testing::AssertionFailure() << file.target << " is not in place";
        }
        return ::testing::AssertionSuccess();
    }

    size_t TakenFiles() const
    {
        return static_cast<size_t>(
            std::count_if(files.begin(), files.end(), [](const PendingFile& file) { return file.taken; }));
    }

    // Every stand-in that is down is in the record, with its path.
    ::testing::AssertionResult DownOnesAreRecorded() const
    {
        const StoppedRecord record = Record();
        for (const Program& program : programs) {
            if (Runs(program.path))
                continue;
            bool listed = false;
            for (const std::string& path : program.service ? record.Services() : record.Modules())
                listed = listed || Lower(path) == Lower(program.path);
            if (!listed)
                return ::testing::AssertionFailure() << program.path << " is down and not in the record";
        }
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult AllRun() const
    {
        for (const Program& program : programs) {
            if (!Runs(program.path))
                return ::testing::AssertionFailure() << program.path << " does not run";
        }
        return ::testing::AssertionSuccess();
    }

    StoppedRecord Record() const
    {
        ProfilePtr settings(ProfileFile::Load(install.program.File("live.ini").c_str()));
        return StoppedRecord::Read(settings.get());
    }

    // Runs fernix to its end, or, when cutLine is given, to the occurrence-th
    // line of the same kind of step (the modules answer in either order), or
    // for a file to that very line (the walk's order is fixed).
    std::unique_ptr<DebuggedRun> Run(const std::string& cutLine = std::string(), int occurrence = 0) const
    {
        std::unique_ptr<DebuggedRun> run(new DebuggedRun);
        const std::string kind = StepKind(cutLine);
        int seen = 0;
        EXPECT_TRUE(run->Start(install.Replacer(), "/auto", install.NewTraceFile()));
        EXPECT_TRUE(run->Run(
            [&](const std::string& line) {
                if (kind.empty() || StepKind(line) != kind)
                    return false;
                return IsFileStep(cutLine) ? line == cutLine : seen++ == occurrence;
            },
            kRunTime))
            << run->Text();
        return run;
    }

    static std::string Folder(const ScratchFolder& folder) { return folder.Path().substr(0, folder.Path().size() - 1); }

    ReplacerInstall install;
    ScratchFolder product2{"fxprod2"};
    std::vector<PendingFile> files;
    std::vector<Program> programs;

private:
    // Whether fernix takes a pending file of this folder: everywhere but in the
    // system folder's tree, and there when an administrator owns both files
    // (under Wine every file is its user's, so none is taken there).
    bool TakenBy(const std::string& folder, const std::string& target) const
    {
        if (folder != systemFolder_)
            return true;
        for (const std::string& path : {target + ".zelpnd", target}) {
            std::string owner;
            if (!ScratchFolder::Exists(path))
                continue;
            if (!FileSecurity::Owner(path, &owner) || !PendingOwner::IsAdministrator(owner))
                return false;
        }
        return true;
    }

    void AddFiles(const std::string& folder, const std::string& stem, int count)
    {
        const char* const subfolders[] = {"", "bin\\", "data\\defs\\", "lang\\de\\help\\"};
        for (int i = 0; i < count; ++i) {
            const std::string sub = subfolders[i % 4];
            CreateDirectoryA((folder + "\\" + sub.substr(0, sub.find('\\'))).c_str(), nullptr);
            if (sub.find('\\') != sub.rfind('\\'))
                CreateDirectoryA((folder + "\\" + sub.substr(0, sub.find('\\', sub.find('\\') + 1))).c_str(), nullptr);
            CreateDirectoryA((folder + "\\" + sub).c_str(), nullptr);
            const std::string target = folder + "\\" + sub + stem + std::to_string(i) + ".dll";
            // Every fifth one is a file the new version adds.
            const std::string oldBytes = i % 5 == 4 ? std::string() : "old " + target;
            const std::string newBytes = "new " + target + std::string(static_cast<size_t>(i * 37 % 4000), 'n');
            if (!oldBytes.empty())
                ScratchFolder::WriteBytes(target, oldBytes);
            ScratchFolder::WriteBytes(target + ".zelpnd", newBytes);
            files.push_back({target, oldBytes, newBytes, TakenBy(folder, target)});
        }
    }

    std::string systemFolder_;
    const std::string serviceA_, serviceB_, moduleA_, moduleB_;
    std::vector<std::unique_ptr<ChildProcess>> children_;
    ProcessCleanup cleanup_;
};

// The steps to cut at: every one but the files and the lines that announce
// a stop or a start (a cut there leaves what the step before left, with the
// service already in the record), and of the files the first, the middle and
// the last.
std::vector<int> CutPlan(const std::vector<std::string>& steps)
{
    std::vector<int> fileSteps, plan;
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string kind = StepKind(steps[i]);
        if (IsFileStep(steps[i]))
            fileSteps.push_back(static_cast<int>(i));
        else if (kind != "FERNIX: stopping " && kind != "FERNIX: starting ")
            plan.push_back(static_cast<int>(i));
    }
    const size_t kFileCuts = 3;
    for (size_t n = 0; n < kFileCuts && !fileSteps.empty(); ++n) {
        const int step = fileSteps[n * (fileSteps.size() - 1) / (kFileCuts - 1)];
        if (plan.empty() || std::find(plan.begin(), plan.end(), step) == plan.end())
            plan.push_back(step);
    }
    std::sort(plan.begin(), plan.end());
    return plan;
}

std::vector<std::string> StepLines(const DebuggedRun& run)
{
    std::vector<std::string> steps;
    for (const std::string& line : run.Lines()) {
        if (IsStep(line))
            steps.push_back(line);
    }
    return steps;
}

TEST(CutOffRoad, EveryCutIsFinishedByTheNextRun)
{
    // The whole road once, uncut: it shows the steps there are to cut.
    std::vector<std::string> steps;
    {
        CutOffSuite suite;
        ASSERT_TRUE(suite.Prepare(100));
        const auto run = suite.Run();
        ASSERT_TRUE(run->Text().find("FERNX: nResponse is 1") != std::string::npos) << run->Text();
        EXPECT_TRUE(suite.AllInPlace());
        EXPECT_TRUE(suite.AllRun());
        EXPECT_TRUE(suite.Record().Empty());
        steps = StepLines(*run);
        ASSERT_GT(steps.size(), suite.TakenFiles()) << "fewer steps than files";
    }

    for (int step : CutPlan(steps)) {
        SCOPED_TRACE("cut after step " + std::to_string(step) + ": " + steps[step]);
        CutOffSuite suite;
        ASSERT_TRUE(suite.Prepare(100));
        {
            int occurrence = 0;
            for (int before = 0; before < step; ++before)
                occurrence += StepKind(steps[before]) == StepKind(steps[step]) ? 1 : 0;
            const auto cut = suite.Run(steps[step], occurrence);
            ASSERT_TRUE(cut->WasCut()) << cut->Text();
            EXPECT_EQ(StepKind(steps[step]), StepKind(cut->Lines().back()));
        }
        EXPECT_TRUE(suite.NothingMissingOrPartial());
        EXPECT_TRUE(suite.DownOnesAreRecorded());

        const auto next = suite.Run();
        EXPECT_NE(std::string::npos, next->Text().find("FERNX: nResponse is 1")) << next->Text();
        EXPECT_TRUE(suite.AllInPlace());
        EXPECT_TRUE(suite.AllRun()) << next->Text();
        EXPECT_TRUE(suite.Record().Empty());
    }
}

// On Windows 9x a replacement deletes the target before it moves the pending
// file in: a run cut off between the two leaves the target missing. Here that
// target is a stopped service's or module's executable, and the record lists it.
TEST(CutOffRoad, ProgramWhoseFileWasMidReplacementRunsAfterTheNextRun)
{
    for (const bool service : {true, false}) {
        SCOPED_TRACE(service ? "a service" : "a module");
        CutOffSuite suite;
        ASSERT_TRUE(suite.Prepare(8));
        // The service and the module with a new version of their own waiting.
        const Program& program = suite.programs[service ? 0 : 3];
        ASSERT_EQ(service, program.service);
        if (service)
            ChildProcess::Output(program.path, "stop");
        else
            ProcessCleanup::KillAll(FileName(program.path));
        ASSERT_FALSE(Runs(program.path));
        ASSERT_TRUE(DeleteFileA(program.path.c_str()));
        const std::string live = suite.install.program.File("live.ini");
        ASSERT_TRUE(WritePrivateProfileStringA("Stopped", service ? "Service0000" : "Module0000", program.path.c_str(),
                                               live.c_str()));
        // As a run records a module that runs with fernix's own rights.
        if (!service) {
            ASSERT_TRUE(WritePrivateProfileStringA("Stopped", "ModuleAs0000", "fernix", live.c_str()));
        }

        const auto run = suite.Run();
        EXPECT_NE(std::string::npos, run->Text().find("FERNX: nResponse is 1")) << run->Text();
        EXPECT_TRUE(suite.AllInPlace());
        EXPECT_TRUE(suite.AllRun()) << run->Text();
        EXPECT_TRUE(suite.Record().Empty());
    }
}

// A service that a cut-off run started again is still in the record; the next
// run finds it running and leaves it to the stop and start of its own round,
// rather than start a second copy of it.
TEST(CutOffRoad, RecordedServiceThatRunsIsNotStartedASecondTime)
{
    CutOffSuite suite;
    ASSERT_TRUE(suite.Prepare(8));
    const auto cut = suite.Run("FERNIX: service started after 0 miliseconds");
    ASSERT_TRUE(cut->WasCut()) << cut->Text();
    struct Counted {
        std::string path;
        size_t startsBefore;
    };
    std::vector<Counted> running;
    for (const Program& program : suite.programs) {
        if (!program.service || !Runs(program.path))
            continue;
        const StandinLogFile log(program.path.substr(0, program.path.find_last_of('\\') + 1) + "services.log");
        running.push_back({program.path, log.Find(Lower(FileName(program.path)), "start").size()});
    }
    ASSERT_FALSE(running.empty());
    ASSERT_FALSE(suite.Record().Services().empty());

    const auto next = suite.Run();
    EXPECT_NE(std::string::npos, next->Text().find("FERNX: nResponse is 1")) << next->Text();
    for (const Counted& service : running) {
        const StandinLogFile log(service.path.substr(0, service.path.find_last_of('\\') + 1) + "services.log");
        EXPECT_EQ(service.startsBefore + 1, log.Find(Lower(FileName(service.path)), "start").size()) << service.path;
    }
    EXPECT_TRUE(suite.AllRun());
    EXPECT_TRUE(suite.Record().Empty());
}

// The signal reaches every window, and the record takes every program of the
// folders that has one; a program that does not answer is not stopped, so once
// the modules that answered are down it leaves the record again: a later run
// must not start what this one never stopped.
TEST(CutOffRoad, ProgramThatDoesNotAnswerLeavesTheRecordOnceTheModulesAreDown)
{
    CutOffSuite suite;
    ASSERT_TRUE(suite.Prepare(8));
    const std::string muted =
        suite.install.InstallCopy(suite.install.product, "standin_module.exe", TestPaths::Unique("cut_mute"));
    ProcessCleanup cleanup({FileName(muted)});
    ChildProcess child;
    ASSERT_TRUE(child.Start(muted, "/mute"));
    ASSERT_TRUE(StandinLogFile(suite.install.product.File("modules.log")).WaitFor(Lower(FileName(muted)), "start"));

    const auto cut = suite.Run("FERNIX: all down, now stop services");
    ASSERT_TRUE(cut->WasCut()) << cut->Text();
    EXPECT_TRUE(Runs(muted));
    EXPECT_TRUE(suite.DownOnesAreRecorded());
    // Held here: a loop over the list of a temporary record would read freed memory.
    const StoppedRecord record = suite.Record();
    for (const std::string& path : record.Modules())
        EXPECT_NE(Lower(muted), Lower(path));
}

// The record is a file anyone may edit: what it names outside the program
// and product folders is never started, and the record goes all the same.
TEST(CutOffRoad, RecordedProgramsOutsideTheFoldersAreNotStarted)
{
    CutOffSuite suite;
    ASSERT_TRUE(suite.Prepare(8));
    const std::string service = suite.install.InstallCopy(suite.install.elsewhere, "standin_service.exe",
                                                          TestPaths::Unique("out_svc"));
    const std::string module = suite.install.InstallCopy(suite.install.elsewhere, "standin_module.exe",
                                                         TestPaths::Unique("out_mod"));
    ProcessCleanup cleanup({FileName(service), FileName(module)});
    const std::string live = suite.install.program.File("live.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("Stopped", "Service0000", service.c_str(), live.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Stopped", "Module0000", module.c_str(), live.c_str()));
    // Inside by its text, outside once ".." is resolved.
    const std::string climbing = suite.install.product.File("..\\" + FileName(suite.install.elsewhere.Path().substr(
                                                                         0, suite.install.elsewhere.Path().size() - 1)) +
                                                            "\\" + FileName(module));
    ASSERT_TRUE(WritePrivateProfileStringA("Stopped", "Module0001", climbing.c_str(), live.c_str()));

    const auto run = suite.Run();
    EXPECT_NE(std::string::npos, run->Text().find("FERNX: nResponse is 1")) << run->Text();
    EXPECT_FALSE(Runs(service));
    EXPECT_FALSE(Runs(module));
    // Not even for a moment: a module started before the signal would close on it.
    const StandinLogFile services(suite.install.elsewhere.File("services.log"));
    const StandinLogFile modules(suite.install.elsewhere.File("modules.log"));
    EXPECT_TRUE(services.Find(Lower(FileName(service)), "start").empty());
    EXPECT_TRUE(modules.Find(Lower(FileName(module)), "start").empty());
    EXPECT_NE(std::string::npos, run->Text().find("FERNIX: recorded " + service + " is outside the product folders"))
        << run->Text();
    EXPECT_TRUE(suite.AllInPlace());
    EXPECT_TRUE(suite.AllRun());
    EXPECT_TRUE(suite.Record().Empty());
}

// The next run can start a module of the record only as fernix, the token it
// ran with having gone with the run that was cut off: one that was to come back
// with a token of its own stays down, and so does one whose record, written by
// an older fernix, does not say; both come back at their user's next log-on.
TEST(CutOffRoad, RecordedModulesThatRanAsAnotherIdentityAreNotStarted)
{
    CutOffSuite suite;
    ASSERT_TRUE(suite.Prepare(8));
    const struct {
        const char* stem;
        const char* way;  // none: the key is missing
        bool started;
    } cases[] = {{"rec_fernix", "fernix", true}, {"rec_own", "own", false}, {"rec_old", nullptr, false}};
    std::vector<std::string> paths, names;
    for (const auto& c : cases) {
        paths.push_back(suite.install.InstallCopy(suite.install.product, "standin_module.exe", TestPaths::Unique(c.stem)));
        names.push_back(FileName(paths.back()));
    }
    ProcessCleanup cleanup(names);
    const std::string live = suite.install.program.File("live.ini");
    for (size_t n = 0; n < paths.size(); ++n) {
        char key[32];
        std::snprintf(key, sizeof(key), "Module%04d", static_cast<int>(n));
        ASSERT_TRUE(WritePrivateProfileStringA("Stopped", key, paths[n].c_str(), live.c_str()));
        std::snprintf(key, sizeof(key), "ModuleAs%04d", static_cast<int>(n));
        if (cases[n].way != nullptr) {
            ASSERT_TRUE(WritePrivateProfileStringA("Stopped", key, cases[n].way, live.c_str()));
        }
    }

    const auto run = suite.Run();
    EXPECT_NE(std::string::npos, run->Text().find("FERNX: nResponse is 1")) << run->Text();
    for (size_t n = 0; n < paths.size(); ++n) {
        SCOPED_TRACE(cases[n].stem);
        EXPECT_EQ(cases[n].started, Runs(paths[n]));
        EXPECT_EQ(!cases[n].started, run->Text().find("FERNIX: recorded " + paths[n] + " is not started, ") !=
                                         std::string::npos)
            << run->Text();
    }
    EXPECT_TRUE(suite.AllInPlace());
    EXPECT_TRUE(suite.AllRun());
    EXPECT_TRUE(suite.Record().Empty());
}

}  // namespace
