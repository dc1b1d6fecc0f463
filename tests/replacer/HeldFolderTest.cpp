// Folders entered by a handle, their identities, and the tokens of running
// modules, on the platform itself. What Wine cannot show (owners, rights,
// other users' tokens) is decided by the window-free rules and tested there.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "ChildProcess.h"
#include "FileSecurity.h"
#include "FolderLink.h"
#include "HeldFolder.h"
#include "ModuleToken.h"
#include "ProcessCleanup.h"
#include "ProgramLauncher.h"
#include "ScratchFolder.h"
#include "StandinLogFile.h"

namespace {

TEST(HeldFolder, IdentityTellsFoldersApartAndRefusesLinksAndFiles)
{
    ScratchFolder scratch("held");
    for (const char* folder : {"a", "b", "lure"})
        ASSERT_TRUE(CreateDirectoryA(scratch.File(folder).c_str(), nullptr));
    ASSERT_TRUE(scratch.Write("file.txt", "x"));

    HeldFolder a;
    ASSERT_TRUE(a.Open(scratch.File("a").c_str()));
    HeldFolder::Identity id;
    ASSERT_TRUE(HeldFolder::IdentityOf(scratch.File("a").c_str(), &id));
    EXPECT_TRUE(id == a.Id());
    ASSERT_TRUE(HeldFolder::IdentityOf(scratch.File("b").c_str(), &id));
    EXPECT_TRUE(id != a.Id());
    // Trailing separator or not, the same folder.
    ASSERT_TRUE(HeldFolder::IdentityOf(scratch.File("a\\").c_str(), &id));
    EXPECT_TRUE(id == a.Id());

    HeldFolder other;
    EXPECT_FALSE(other.Open(scratch.File("file.txt").c_str()));
    EXPECT_FALSE(other.Open(scratch.File("missing").c_str()));
    EXPECT_FALSE(HeldFolder::IdentityOf(scratch.File("file.txt").c_str(), &id));
    EXPECT_FALSE(HeldFolder::IdentityOf(scratch.File("missing").c_str(), &id));

    const FolderLink link(scratch.File("link"), scratch.File("lure"));
    if (!link.Made())
        GTEST_SKIP() << "no folder links on this system";
    EXPECT_TRUE(HeldFolder::IsLink(scratch.File("link").c_str()));
    EXPECT_FALSE(HeldFolder::IsLink(scratch.File("lure").c_str()));
    EXPECT_FALSE(other.Open(scratch.File("link").c_str()));
    EXPECT_FALSE(HeldFolder::IdentityOf(scratch.File("link").c_str(), &id));
}

// A held folder cannot be renamed on Windows; where the platform lets it
// happen anyway, its path no longer names the folder that was entered.
TEST(HeldFolder, AHeldFolderIsNotSwappedUnnoticed)
{
    ScratchFolder scratch("swap");
    for (const char* folder : {"walked", "other"})
        ASSERT_TRUE(CreateDirectoryA(scratch.File(folder).c_str(), nullptr));
    HeldFolder held;
    ASSERT_TRUE(held.Open(scratch.File("walked").c_str()));
    if (!MoveFileA(scratch.File("walked").c_str(), scratch.File("aside").c_str())) {
        EXPECT_TRUE(GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED);
        return;
    }
    ASSERT_TRUE(MoveFileA(scratch.File("other").c_str(), scratch.File("walked").c_str()));
    HeldFolder::Identity now;
    ASSERT_TRUE(HeldFolder::IdentityOf(scratch.File("walked").c_str(), &now));
    EXPECT_TRUE(now != held.Id());
}

TEST(FileSecurity, FoldersAndOwnersAreRead)
{
    ScratchFolder scratch("rights");
    ASSERT_TRUE(CreateDirectoryA(scratch.File("open").c_str(), nullptr));
    ASSERT_TRUE(scratch.Write("file.txt", "x"));

    std::string owner;
    EXPECT_TRUE(FileSecurity::Owner(scratch.File("file.txt"), &owner));
    EXPECT_EQ(0u, owner.find("S-1-")) << owner;
    EXPECT_FALSE(FileSecurity::Owner(scratch.File("missing.txt"), &owner));
    EXPECT_EQ("", owner);

    FolderRights::Facts facts = FileSecurity::FolderFacts(scratch.File("open"), true);
    EXPECT_TRUE(facts.exists);
    EXPECT_TRUE(facts.rightsRead);
    EXPECT_EQ(FolderRights::Verdict::Trusted, FolderRights::Judge(facts, nullptr));
    // Everyone may do anything in a folder without an access list.
    SECURITY_DESCRIPTOR open;
    ASSERT_TRUE(InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE));
    ASSERT_TRUE(SetFileSecurityA(scratch.File("open").c_str(), DACL_SECURITY_INFORMATION, &open));
    facts = FileSecurity::FolderFacts(scratch.File("open"), true);
    const FolderRights::Verdict verdict = FolderRights::Judge(facts, nullptr);
    EXPECT_TRUE(verdict == FolderRights::Verdict::EveryoneMayChange || verdict == FolderRights::Verdict::UsersMayWrite)
        << FolderRights::Describe(verdict);

    EXPECT_FALSE(FileSecurity::FolderFacts(scratch.File("missing"), true).exists);
    EXPECT_FALSE(FileSecurity::FolderFacts(scratch.File("file.txt"), true).exists);
    // Windows 9x: no rights are read.
    facts = FileSecurity::FolderFacts(scratch.File("open"), false);
    EXPECT_TRUE(facts.exists);
    EXPECT_FALSE(facts.rightsRead);
}

// The token of a running module starts a program as that module's user.
TEST(ModuleToken, ATokenTakenFromARunningModuleStartsAProgram)
{
    ScratchFolder scratch("token");
    const std::string name = "tok_" + std::to_string(GetCurrentProcessId()) + ".exe";
    ProcessCleanup cleanup({name});
    ASSERT_TRUE(scratch.CopyFromBuild("standin_module.exe", name));
    const StandinLogFile log(scratch.File("modules.log"));
    ChildProcess module;
    ASSERT_TRUE(module.Start(scratch.File(name), ""));
    ASSERT_TRUE(log.WaitFor(name, "start"));

    ScopedHandle token;
    RestartIdentity::Rights rights;
    ASSERT_TRUE(ModuleToken::Take(module.Handle(), &token, &rights));
    EXPECT_TRUE(token.IsValid());
    EXPECT_TRUE(rights.known);
    const RestartIdentity::Rights own = ModuleToken::OfReplacer();
    EXPECT_TRUE(own.known);
    // Started by this process, the module runs as this process's user.
    EXPECT_EQ(own.user, rights.user);
    const char* why = nullptr;
    EXPECT_EQ(RestartIdentity::Way::AsReplacer, RestartIdentity::Decide(true, own, rights, &why)) << why;
    module.Kill();

    ScopedHandle started;
    ASSERT_TRUE(ProgramLauncher::StartAs(token.Get(), scratch.File(name).c_str(), nullptr, &started));
    EXPECT_TRUE(log.WaitFor(name, "start", 2));
    TerminateProcess(started.Get(), 0);

    // A process that has gone gives no token, and nothing of one taken before
    // is left to start its program with.
    ASSERT_TRUE(token.IsValid());
    EXPECT_FALSE(ModuleToken::Take(nullptr, &token, &rights));
    EXPECT_FALSE(token.IsValid());
    EXPECT_FALSE(rights.known);
    EXPECT_FALSE(ProgramLauncher::StartAs(nullptr, scratch.File(name).c_str(), nullptr));
}

}  // namespace
