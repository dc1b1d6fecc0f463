// tethra.dll, bound by ordinal like the console binds it, against the service
// stand-in: a connection opens only while a service runs, every connection
// is counted in the services' record until it is released, and a thousand
// open and close cycles leave nothing behind.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include <ChildProcess.h>
#include <ScratchFolder.h>
#include <ServiceLinkView.h>
#include <StandinLogFile.h>
#include "tethra.h"

namespace {

// A copy of the service stand-in of its own name, running for one test.
class Service {
public:
    Service() : name_("svc_tethra_" + std::to_string(GetCurrentProcessId()) + ".exe")
    {
        folder_.CopyFromBuild("standin_service.exe", name_);
    }
    ~Service() { Stop(); }

    bool Start()
    {
        const StandinLogFile log(folder_.File("services.log"));
        const size_t before = log.Find(name_, "start").size();
        return process_.Start(folder_.File(name_), "") && log.WaitFor(name_, "start", before + 1);
    }
    bool Stop()
    {
        if (!process_.Running()) return true;
        ChildProcess::Output(folder_.File(name_), "stop", 15000);
        return process_.Wait(10000);
    }

private:
    ScratchFolder folder_{"tethra"};
    std::string name_;
    ChildProcess process_;
};

ServiceLinkRecord Counts()
{
    ServiceLinkView view;
    ServiceLinkRecord counts = {};
    if (view.Open()) counts = *view.Record();
    return counts;
}

// The handle the system gives next: it takes the lowest free slot, so it moves
// when handles are left open.
uintptr_t NextHandle()
{
    HANDLE probe = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const uintptr_t value = reinterpret_cast<uintptr_t>(probe);
    CloseHandle(probe);
    return value;
}

// Views of files mapped into this process, counted from its address space.
int MappedViews()
{
    int views = 0;
    const BYTE* address = nullptr;
    const void* lastBase = nullptr;
    MEMORY_BASIC_INFORMATION region;
    while (VirtualQuery(address, &region, sizeof(region)) == sizeof(region)) {
        if (region.Type == MEM_MAPPED && region.AllocationBase != lastBase) {
            ++views;
            lastBase = region.AllocationBase;
        }
        const BYTE* next = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;
        address = next;
    }
    return views;
}

struct Footprint {
    LONG openConnections;
    uintptr_t nextHandle;
    int mappedViews;
    bool operator==(const Footprint& other) const
    {
        return openConnections == other.openConnections && nextHandle == other.nextHandle &&
               mappedViews == other.mappedViews;
    }
};

Footprint Measure() { return {Counts().openConnections, NextHandle(), MappedViews()}; }

}  // namespace

TEST(Tethra, NoConnectionWithoutServices)
{
    EXPECT_EQ(0, TethraConnect(1));
    EXPECT_EQ(0, TethraRelease(0));
    EXPECT_EQ(0, TethraClose(0));
    EXPECT_EQ(0, TethraClose(12345));
}

TEST(Tethra, ConnectionsAreCountedAtTheServicesUntilReleased)
{
    Service service;
    ASSERT_TRUE(service.Start());
    const ServiceLinkRecord before = Counts();

    const int connection = TethraConnect(1);
    ASSERT_NE(0, connection);
    EXPECT_EQ(before.openConnections + 1, Counts().openConnections);
    EXPECT_EQ(before.opened + 1, Counts().opened);
    EXPECT_EQ(1, TethraRelease(connection));
    EXPECT_EQ(0, TethraRelease(connection)) << "released once";
    EXPECT_EQ(before.openConnections, Counts().openConnections);
    EXPECT_EQ(1, TethraClose(connection));
    EXPECT_EQ(0, TethraClose(connection)) << "a closed connection is not closed again";

    // Closing without the first step releases too.
    const int other = TethraConnect(1);
    ASSERT_NE(0, other);
    EXPECT_NE(connection, other) << "a number is never given twice";
    EXPECT_EQ(1, TethraClose(other));
    const ServiceLinkRecord after = Counts();
    EXPECT_EQ(before.openConnections, after.openConnections);
    EXPECT_EQ(before.released + 2, after.released);
    EXPECT_EQ(before.closed + 2, after.closed);
}

TEST(Tethra, StoppedServicesRefuseNewConnections)
{
    Service service;
    ASSERT_TRUE(service.Start());
    const int held = TethraConnect(1);
    ASSERT_NE(0, held);
    ASSERT_TRUE(service.Stop());
    // The record lives on while this connection holds it, but no service runs.
    EXPECT_EQ(0, TethraConnect(1));
    EXPECT_EQ(1, TethraClose(held));
    ASSERT_TRUE(service.Start());
    const int again = TethraConnect(1);
    EXPECT_NE(0, again);
    TethraClose(again);
}

TEST(Tethra, ConnectionsBeyondTheTableAreRefused)
{
    Service service;
    ASSERT_TRUE(service.Start());
    std::vector<int> connections;
    for (int connection = TethraConnect(1); connection != 0 && connections.size() < 1000;
         connection = TethraConnect(1)) {
        connections.push_back(connection);
    }
    EXPECT_EQ(64u, connections.size());
    for (int connection : connections) EXPECT_EQ(1, TethraClose(connection));
    EXPECT_NE(0, TethraConnect(1)) << "closed slots are given again";
}

TEST(Tethra, AThousandCyclesLeaveNothingBehind)
{
    Service service;
    ASSERT_TRUE(service.Start());
    TethraClose(TethraConnect(1));  // the library's first use may set things up for good
    const Footprint baseline = Measure();

    // Each measure sees a deliberate leak: connections never closed, and
    // handles of this process left open.
    std::vector<int> leaked;
    for (int i = 0; i < 5; ++i) leaked.push_back(TethraConnect(1));
    const Footprint leaking = Measure();
    EXPECT_EQ(baseline.openConnections + 5, leaking.openConnections);
    EXPECT_EQ(baseline.mappedViews + 5, leaking.mappedViews);
    EXPECT_NE(baseline.nextHandle, leaking.nextHandle);
    for (int connection : leaked) TethraClose(connection);
    EXPECT_TRUE(baseline == Measure());
    HANDLE open = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    EXPECT_NE(baseline.nextHandle, NextHandle());
    CloseHandle(open);

    for (int cycle = 0; cycle < 1000; ++cycle) {
        const int connection = TethraConnect(1);
        ASSERT_NE(0, connection) << cycle;
        TethraRelease(connection);
        TethraClose(connection);
    }
    const Footprint after = Measure();
    EXPECT_EQ(baseline.openConnections, after.openConnections);
    EXPECT_EQ(baseline.nextHandle, after.nextHandle);
    EXPECT_EQ(baseline.mappedViews, after.mappedViews);
}
