/*
 * Builds the state a replacement meets on a busy system: old files beside their .zelpnd
 * successors, a service and a module running, and the target held open by the locker. Prepare goes
 * step by step and stops at the first failure, naming it in the assertion result.
 */
#include "LockedSuite.h"
#include "TestPaths.h"

LockedSuite::LockedSuite(const std::string& replacerName)
    : install(replacerName),
      service(TestPaths::Unique("svc_locked")),
      module(TestPaths::Unique("mod_locked")),
      cleanup({service, module})
{
}

::testing::AssertionResult LockedSuite::Prepare(const std::string& moreSections)
{
    install.WriteSettings("Serv0000=" + service + "\r\n", moreSections);
    const ScratchFolder& product = install.product;
    if (install.InstallCopy(product, "standin_service.exe", service).empty() ||
        install.InstallCopy(product, "standin_module.exe", module).empty())
        return ::testing::AssertionFailure() << "stand-ins not copied";
    if (!ReplacerInstall::Put(product, "engine.dll", "old engine") ||
        !ReplacerInstall::Put(product, "engine.dll.zelpnd", "new engine") ||
        !ReplacerInstall::Put(product, "free.dll", "old free") ||
        !ReplacerInstall::Put(product, "free.dll.zelpnd", "new free"))
        return ::testing::AssertionFailure() << "files not written";
    // Waiting for the logged start makes sure the program has come up and was not merely created.
    if (!serviceChild.Start(product.File(service), "") || !Services().WaitFor(service, "start"))
        return ::testing::AssertionFailure() << "service not started";
    if (!moduleChild.Start(ModulePath(), "") || !Modules().WaitFor(module, "start"))
        return ::testing::AssertionFailure() << "module not started";
    // The lock comes last, since a file held without sharing can no longer be opened for writing
    // by Put.
    if (!locker.Lock({Target()}))
        return ::testing::AssertionFailure() << "target not locked";
    return ::testing::AssertionSuccess();
}
