// The real fernix.exe in scratch program and product folders: a quiet run, the
// pending files it swaps in, what it does at start-up, and a second instance.
#include <gtest/gtest.h>
#include <SuiteNames.h>
#include <windows.h>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>
#include <ChildProcess.h>
#include <RegistryValueGuard.h>
#include <WindowProbe.h>
#include "ReplacerInstall.h"
#include "FileSecurity.h"
#include "ReplacerRun.h"
#include "TestPaths.h"

namespace {


bool WriteFileAt(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    return file.good();
}

std::string ReadFileAt(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The owner of a file as the replacer reads it.
std::string WineUserOf(const std::string& path)
{
    std::string owner;
    FileSecurity::Owner(path, &owner);
    return owner;
}

// Files a test puts outside its scratch folders (the system directory), removed at its end.
struct RemoveAtEnd {
    std::vector<std::string> paths;
    ~RemoveAtEnd()
    {
        for (const std::string& path : paths)
            DeleteFileA(path.c_str());
    }
};

// Takes the "LastUpdatedSec" line out of a settings text and answers its number (-1 without one).
long TakeLastUpdated(std::string* text)
{
    const size_t at = text->find("LastUpdatedSec");
    if (at == std::string::npos || (at > 0 && (*text)[at - 1] != '\n'))
        return -1;
    const size_t end = text->find('\n', at);
    const std::string line = text->substr(at, end == std::string::npos ? std::string::npos : end - at);
    text->erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    const size_t equals = line.find('=');
    return equals == std::string::npos ? -1 : std::strtol(line.c_str() + equals + 1, nullptr, 10);
}

TEST(ReplacerRun, QuietRunEndsWithOkUnseenAndOnlyStampsLiveIni)
{
    ReplacerInstall install;
    // Comments, blank lines, spacing, other sections and a last line without
    // its line end: everything but the stamp must come back byte for byte.
    install.WriteSettings("; services of the product\r\nServ0000 =  " + TestPaths::Unique("idle") + "\r\n\r\n",
                          "[LangSupport]\r\nIDS_OK=Fine\r\n\r\n[Other]\r\nkey = value\tkept");
    const std::string before = install.ReadSettings();
    const long startTime = static_cast<long>(std::time(nullptr));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_FALSE(run.EverVisible());
    const std::vector<std::string> expected = {
        "FERNIX: InitInstance",
        "FERNIX: OnTimer -> ID_CHECK",
        "FERNIX: all down, now stop services",
        "FERNX: nResponse is 1",
        "FERNX: Dissmised with oK",
        "FERNIX: ExitInstance",
    };
    EXPECT_EQ(expected, run.Lines());
    std::string after = install.ReadSettings();
    const long stamp = TakeLastUpdated(&after);
    EXPECT_GE(stamp, startTime);
    EXPECT_LE(stamp, static_cast<long>(std::time(nullptr)));
    EXPECT_EQ(before, after);
}

TEST(ReplacerRun, WithoutLiveIniOnlyTheSystemDirectoryIsSearchedAndNothingIsWritten)
{
    ReplacerInstall install;
    const std::string name = "haldrex-e2e-" + std::to_string(GetCurrentProcessId()) + "-nolive.dat";
    const std::string target = TestPaths::SystemDirectory() + "\\" + name;
    const RemoveAtEnd systemFiles{{target, target + ".zelpnd"}};
    ASSERT_TRUE(WriteFileAt(target + ".zelpnd", "new system file"));
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "left.dll.zelpnd", "new left"));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start("/auto"));
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    // The system directory was searched: its pending file was found, and left,
    // because an administrator does not own it (under Wine every file belongs
    // to the user who runs it).
    EXPECT_NE(-1, run.FindLine("FERNIX: " + target + ".zelpnd is owned by ")) << run.Output();
    EXPECT_EQ("new system file", ReadFileAt(target + ".zelpnd"));
    EXPECT_EQ("", ReadFileAt(target));
    EXPECT_TRUE(ReplacerInstall::Exists(install.product, "left.dll.zelpnd"));
    EXPECT_FALSE(ReplacerInstall::Exists(install.program, "live.ini"));
}

TEST(ReplacerRun, PendingFilesOfTheProductTreeAreSwappedInAndUsersFilesOfTheSystemDirectoryLeft)
{
    ReplacerInstall install;
    install.WriteSettings();
    const std::string stem = TestPaths::SystemDirectory() + "\\haldrex-e2e-" + std::to_string(GetCurrentProcessId());
    const RemoveAtEnd systemFiles{{stem + ".dat", stem + ".dat.zelpnd", stem + "-new.dat", stem + "-new.dat.zelpnd"}};
    const ScratchFolder& product = install.product;
    ASSERT_TRUE(WriteFileAt(stem + ".dat", "old system file"));
    ASSERT_TRUE(WriteFileAt(stem + ".dat.zelpnd", "new system file"));
    ASSERT_TRUE(WriteFileAt(stem + "-new.dat.zelpnd", "added system file"));
    const std::vector<std::pair<std::string, std::string>> files = {
        {"engine.dll", "old engine"},
        {"engine.dll.zelpnd", "new engine"},
        {"one\\two\\three\\deep.dll", "old deep"},
        {"one\\two\\three\\deep.dll.zelpnd", "new deep"},
        {"a.b.c.zelpnd", "new abc"},
        {".cache\\hidden.dll.zelpnd", "new hidden"},
        {"one\\.svn\\inner.dll.zelpnd", "new inner"},
    };
    for (const auto& file : files)
        ASSERT_TRUE(ReplacerInstall::Put(product, file.first, file.second)) << file.first;

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_FALSE(run.EverVisible());
    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    EXPECT_EQ(std::string::npos, run.Output().find("MoveFileEx"));
    // Target deleted, pending file moved into its place.
    EXPECT_EQ("new engine", product.Read("engine.dll"));
    EXPECT_EQ("new deep", product.Read("one\\two\\three\\deep.dll"));
    EXPECT_EQ("new abc", product.Read("a.b.c"));
    for (const char* gone : {"engine.dll.zelpnd", "one\\two\\three\\deep.dll.zelpnd", "a.b.c.zelpnd", "a.b"})
        EXPECT_FALSE(ReplacerInstall::Exists(product, gone)) << gone;
    // Folders whose names begin with a dot are not searched.
    EXPECT_TRUE(ReplacerInstall::Exists(product, ".cache\\hidden.dll.zelpnd"));
    EXPECT_FALSE(ReplacerInstall::Exists(product, ".cache\\hidden.dll"));
    EXPECT_TRUE(ReplacerInstall::Exists(product, "one\\.svn\\inner.dll.zelpnd"));
    EXPECT_FALSE(ReplacerInstall::Exists(product, "one\\.svn\\inner.dll"));
    // The system directory: files that no administrator owns are left where
    // they are (under Wine every file belongs to the user who runs it).
    EXPECT_TRUE(run.HasLine("FERNIX: " + stem + ".dat.zelpnd is owned by " + WineUserOf(stem + ".dat.zelpnd") +
                            ", not by an administrator: " + stem + ".dat.zelpnd left alone"))
        << run.Output();
    EXPECT_NE(-1, run.FindLine("FERNIX: " + stem + "-new.dat.zelpnd is owned by ")) << run.Output();
    EXPECT_EQ("old system file", ReadFileAt(stem + ".dat"));
    EXPECT_EQ("new system file", ReadFileAt(stem + ".dat.zelpnd"));
    EXPECT_EQ("added system file", ReadFileAt(stem + "-new.dat.zelpnd"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((stem + "-new.dat").c_str()));
}

TEST(ReplacerRun, RunServicesAutoStartMovesToRun)
{
    RegistryValueGuard runServices(HKEY_LOCAL_MACHINE, SuiteNames::kRunServicesKey, SuiteNames::kAutoStartValue);
    RegistryValueGuard run(HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, SuiteNames::kAutoStartValue);
    const std::string command = "\"C:\\Program Files\\Haldrex\\tolvane.exe\" /min";
    ASSERT_TRUE(runServices.WriteString(command));
    run.Delete();
    ReplacerInstall install;
    install.WriteSettings();

    ReplacerRun replacer(install);
    ASSERT_TRUE(replacer.Start("/auto"));
    ASSERT_TRUE(replacer.WaitForEnd());

    DWORD type = 0;
    std::vector<BYTE> bytes;
    EXPECT_FALSE(runServices.Read(&type, &bytes));
    ASSERT_TRUE(run.Read(&type, &bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ(command, run.ReadString());
}

TEST(ReplacerRun, SecondInstanceEndsAtOnceWhateverItsOptions)
{
    ReplacerInstall install;
    install.WriteSettings();
    ReplacerRun first(install);
    ASSERT_TRUE(first.Start());
    // The mutex is taken before the dialog is made.
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return first.Dialog() != nullptr; }));
    const std::string settings = install.ReadSettings();

    DWORD exitCode = STILL_ACTIVE;
    const std::string output = ChildProcess::Output(install.Replacer(), "/AUTO /tolvane:1", 20000, &exitCode);

    EXPECT_NE(STILL_ACTIVE, exitCode);
    EXPECT_EQ("FERNIX: InitInstance\nFERNIX: IsAlreadyRunning\n", output);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(settings, install.ReadSettings());
    ASSERT_TRUE(first.WaitForEnd());
    EXPECT_TRUE(first.HasLine("FERNX: nResponse is 1")) << first.Output();
}

}  // namespace
