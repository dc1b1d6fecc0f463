// The real fernix.exe under code page 932, where a byte-wise compare takes a
// folder for another whose name differs only in a trail byte.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <ChildProcess.h>
#include <ProcessCleanup.h>
#include <StandinLogFile.h>
#include "ReplacerInstall.h"
#include "ReplacerRun.h"
#include "TestPaths.h"

namespace {

// The product folder's name holds the katakana 0x83 0x41, whose trail byte is
// 'A'; the look-alike beside it holds 0x83 0x61 there. Folded byte by byte
// they are one name; read by characters they are two different ones.
TEST(CodePageTrust, ModuleInALookAlikeFolderAnswersAndIsNotStartedAgain)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "needs code page 932, runs with " << GetACP();
    ReplacerInstall install;
    const std::string product = install.product.Path() + "\x83\x41pp";
    const std::string lookAlike = install.product.Path() + "\x83\x61pp";
    ASSERT_TRUE(CreateDirectoryA(product.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(lookAlike.c_str(), nullptr));
    install.program.Write("live.ini", "[Settings]\r\nProducts=1\r\nPathToProd0=" + product + "\r\n");

    const std::string genuine = TestPaths::Unique("genuine"), outsider = TestPaths::Unique("lookalike");
    ProcessCleanup cleanup({genuine, outsider});
    const std::string genuinePath = install.InstallCopy(install.product, "standin_module.exe",
                                                        "\x83\x41pp\\" + genuine);
    const std::string outsiderPath = install.InstallCopy(install.product, "standin_module.exe",
                                                         "\x83\x61pp\\" + outsider);
    ASSERT_FALSE(genuinePath.empty());
    ASSERT_FALSE(outsiderPath.empty());
    const StandinLogFile genuineLog(product + "\\modules.log");
    const StandinLogFile outsiderLog(lookAlike + "\\modules.log");
    ChildProcess genuineChild, outsiderChild;
    ASSERT_TRUE(genuineChild.Start(genuinePath, ""));
    ASSERT_TRUE(outsiderChild.Start(outsiderPath, ""));
    ASSERT_TRUE(genuineLog.WaitFor(genuine, "start"));
    ASSERT_TRUE(outsiderLog.WaitFor(outsider, "start"));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    // Both heard the signal and answered; the one in the product folder is
    // started again, the one in the look-alike folder is not.
    EXPECT_EQ(1u, genuineLog.Find(genuine, "signal").size());
    EXPECT_EQ(1u, outsiderLog.Find(outsider, "signal").size());
    EXPECT_TRUE(genuineLog.WaitFor(genuine, "start", 2)) << run.Output();
    EXPECT_TRUE(outsiderChild.Wait(10000));
    // fernix does not wait for what it starts: a second start would show within moments.
    EXPECT_FALSE(outsiderLog.WaitFor(outsider, "start", 2, 5000)) << run.Output();
}

}  // namespace
