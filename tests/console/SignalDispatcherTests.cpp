// The dispatcher's code table against scripted plug-ins.
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "SignalDispatcher.h"

namespace {

using Plugin = std::function<int(int code, intptr_t data)>;

// One step of a relay, kept in the order it happened. For codes that pass an address, data is that
// address and serves for comparison only, since what it points to may be gone after the dispatch.
struct Call {
    int plugin;
    int code;
    intptr_t data;
};

// Stands in for the console without windows, files or registry: plug-ins are plain functions, and
// each request the dispatcher makes leaves a trace in a field. The start values matter, as several
// tests check that a field still holds its own: 1 for trayMenu, -1 for helpSection, 0 for
// autoStartWrites.
class FakeConsole : public SignalDispatcher::Host {
public:
    std::vector<Plugin> plugins;
    std::vector<Call> calls;
    int trayMenu = 1;
    int helpSection = -1;
    bool backupRead = false;
    int backupValue = 0;
    int autoStartWrites = 0;
    bool autoStart = false;

    int PluginCount() const override { return static_cast<int>(plugins.size()); }
    // The call is recorded before the plug-in runs, so it keeps its place even if the plug-in
    // changes the console. The index is not checked; the dispatcher has to stay below
    // PluginCount(). The function runs in place inside the vector, which must not reallocate
    // meanwhile.
    int CallPlugin(int index, int code, intptr_t data) override
    {
        calls.push_back({index, code, data});
        return plugins[index](code, data);
    }
    void SetTrayMenuEnabled(int value) override { trayMenu = value; }
    void ShowHelpSection(int section) override { helpSection = section; }
    // False means the key is missing, and *value is then left as the dispatcher set it.
    bool ReadBackupSize(int* value) override
    {
        if (backupRead) *value = backupValue;
        return backupRead;
    }
    // Counting the writes tells a refused request from one that switched the start off, as both
    // leave autoStart false.
    void SetAutoStart(bool on) override
    {
        ++autoStartWrites;
        autoStart = on;
    }
};

// The default -1000 means the data word is not touched. With any other value the data word is used
// as an address, so pass writes only for codes that carry one. The captures are copies and outlive
// this call.
Plugin Answering(int answer, int writes = -1000)
{
    return [=](int, intptr_t data) {
        if (writes != -1000) *reinterpret_cast<int*>(data) = writes;
        return answer;
    };
}

// Takes a reference so that the address is the caller's own variable, which has to live through
// the dispatch.
intptr_t Address(int& value) { return reinterpret_cast<intptr_t>(&value); }

}  // namespace

TEST(SignalDispatcher, OutputCodesTakeTheFirstHandlersValue)
{
    FakeConsole console;
    SignalDispatcher dispatcher(console);
    // The first writes 9 but answers 0, so the relay goes on; the second writes 5 and answers 1,
    // which ends it before the third can write 7.
    console.plugins = {Answering(0, 9), Answering(1, 5), Answering(1, 7)};
    int value = 0;
    EXPECT_EQ(1, dispatcher.Dispatch(17, Address(value), true));
    EXPECT_EQ(5, value);
    EXPECT_EQ(2u, console.calls.size()) << "the relay stops at the first plug-in that answers 1";

    console.plugins = {Answering(1)};  // handled, but left the value at -1
    // An answer of 1 is not enough: a value still at -1 counts as no result, so the dispatch
    // returns 0. The caller's 5 from before is overwritten with -1 all the same.
    EXPECT_EQ(0, dispatcher.Dispatch(23, Address(value), true));
    EXPECT_EQ(-1, value);
}

TEST(SignalDispatcher, InOutCodeCopiesTheValueBack)
{
    FakeConsole console;
    SignalDispatcher dispatcher(console);
    int value = 42;
    console.plugins = {Answering(0)};
    // Unlike the output codes, code 24 starts from the caller's value instead of -1 and returns 1
    // even though the only plug-in answered 0.
    EXPECT_EQ(1, dispatcher.Dispatch(24, Address(value), true));
    EXPECT_EQ(42, value);

    console.plugins = {[](int, intptr_t data) {
        int* seen = reinterpret_cast<int*>(data);
        *seen += 1;
        return 1;
    }};
    EXPECT_EQ(1, dispatcher.Dispatch(24, Address(value), true));
    EXPECT_EQ(43, value);
    EXPECT_NE(Address(value), console.calls.back().data) << "plug-ins get the console's own copy";
}

TEST(SignalDispatcher, RelaysStopOrReachEveryPlugin)
{
    // Codes 11, 14 and 28 stop at the first 1 and return whether there was one: {0, 1, 1} takes
    // two calls and gives 1, {0, 0} gives 0. Codes 27, 29 and 10 with data 2 call all plug-ins and
    // return 1 regardless, as the row for 29 shows with its single answer of 0.
    struct Case {
        int code;
        intptr_t data;
        std::vector<int> answers;
        int expectedResult;
        size_t expectedCalls;
    } cases[] = {
        {11, 3, {0, 1, 1}, 1, 2},
        {14, 3, {0, 0}, 0, 2},
        {28, 3, {}, 0, 0},
        {27, 3, {1, 1, 0}, 1, 3},
        {29, 3, {0}, 1, 1},
        {10, 2, {1, 1}, 1, 2},
    };
    for (const Case& c : cases) {
        FakeConsole console;
        SignalDispatcher dispatcher(console);
        for (int answer : c.answers) console.plugins.push_back(Answering(answer));
        EXPECT_EQ(c.expectedResult, dispatcher.Dispatch(c.code, c.data, false)) << "code " << c.code;
        EXPECT_EQ(c.expectedCalls, console.calls.size()) << "code " << c.code;
        for (const Call& call : console.calls) EXPECT_EQ(c.data, call.data);
        EXPECT_EQ(1, console.trayMenu) << "code " << c.code << " leaves the tray menu alone";
    }
}

TEST(SignalDispatcher, ConsoleOwnCodes)
{
    FakeConsole console;
    SignalDispatcher dispatcher(console);
    EXPECT_EQ(1, dispatcher.Dispatch(10, 0, false));
    EXPECT_EQ(0, console.trayMenu);
    EXPECT_EQ(1, dispatcher.Dispatch(10, 1, false));
    EXPECT_EQ(1, console.trayMenu);

    int section = 100;
    EXPECT_EQ(1, dispatcher.Dispatch(31, Address(section), true));
    EXPECT_EQ(100, console.helpSection);

    // The odd start value proves that 0 is really stored. A missing key still counts as handled,
    // so the result is 1.
    int size = -3;
    EXPECT_EQ(1, dispatcher.Dispatch(38, Address(size), true));
    EXPECT_EQ(0, size) << "a missing key gives 0";
    console.backupRead = true;
    console.backupValue = 250;
    EXPECT_EQ(1, dispatcher.Dispatch(38, Address(size), true));
    EXPECT_EQ(250, size);

    // Any number other than 0 switches the start on; 7 must arrive at the host as true.
    int on = 7;
    EXPECT_EQ(1, dispatcher.Dispatch(39, Address(on), true));
    EXPECT_TRUE(console.autoStart);
    int off = 0;
    EXPECT_EQ(1, dispatcher.Dispatch(39, Address(off), true));
    EXPECT_FALSE(console.autoStart);

    // Numbers with no meaning of their own, below, between and above the used ones, are answered
    // with 1 instead of being refused.
    for (int code : {0, 9, 15, 25, 40, 100, -1}) EXPECT_EQ(1, dispatcher.Dispatch(code, 0, false)) << code;
    EXPECT_TRUE(console.calls.empty());
}

// The last argument of Dispatch says whether the caller is inside the process. An address from
// another process means nothing here, so these codes must be turned down before it is read or
// written: the plug-in that would store 5 is not called and the value stays 11.
TEST(SignalDispatcher, AddressCodesAreRefusedToOutsideCallers)
{
    for (int code : {17, 18, 19, 20, 23, 24, 31, 38, 39}) {
        FakeConsole console;
        SignalDispatcher dispatcher(console);
        console.plugins = {Answering(1, 5)};
        int value = 11;
        EXPECT_EQ(0, dispatcher.Dispatch(code, Address(value), false)) << code;
        EXPECT_EQ(11, value) << code;
        EXPECT_TRUE(console.calls.empty()) << code;
        EXPECT_EQ(0, console.autoStartWrites) << code;
        EXPECT_EQ(-1, console.helpSection) << code;
        // A null address is refused to inside callers too, since reading or storing through it
        // would crash.
        EXPECT_EQ(0, dispatcher.Dispatch(code, 0, true)) << code << " with no address";
    }
}

// Every relayed row of the table, each with plug-ins that answer something
// other than 1 first: only 1 ends a relay that stops, and relays to all reach
// every plug-in whatever they answer.
TEST(SignalDispatcher, EveryRelayedCodeReachesThePlugins)
{
    struct Row {
        int code;
        bool stopsAtOne;   // relay stops at the first plug-in that answers 1
        bool address;      // the data word is the address of an integer
    };
    const Row rows[] = {
        {11, true, false}, {12, true, false}, {13, true, false}, {14, true, false}, {28, true, false},
        {17, true, true},  {18, true, true},  {19, true, true},  {20, true, true},  {23, true, true},
        {24, true, true},  {27, false, false}, {29, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        FakeConsole console;
        SignalDispatcher dispatcher(console);
        // Answers that are not 1 ("handled") must not end the relay.
        console.plugins = {Answering(2), Answering(-1), Answering(0), Answering(1), Answering(1)};
        int value = 24;
        const intptr_t data = row.address ? Address(value) : 3;
        // Passed as an inside caller, otherwise the rows with an address would be refused before
        // any plug-in is reached.
        dispatcher.Dispatch(row.code, data, true);
        // The answers are 2, -1, 0, 1, 1. A stopping relay ends at the fourth; taking any nonzero
        // answer as handled would end it after one call.
        ASSERT_EQ(row.stopsAtOne ? 4u : 5u, console.calls.size());
        for (size_t i = 0; i < console.calls.size(); ++i) {
            EXPECT_EQ(static_cast<int>(i), console.calls[i].plugin);
            EXPECT_EQ(row.code, console.calls[i].code);
            // Address rows are left out because plug-ins are given the address of the dispatcher's
            // copy, not the caller's.
            if (!row.address) {
                EXPECT_EQ(3, console.calls[i].data);
            }
        }
    }
}

TEST(SignalDispatcher, CloseRelayReachesEveryPluginWhateverTheyAnswer)
{
    FakeConsole console;
    SignalDispatcher dispatcher(console);
    console.plugins = {Answering(1), Answering(2), Answering(-1)};
    // The result is 1 whatever the plug-ins answer, and the 1 from the first of them does not stop
    // the relay.
    EXPECT_EQ(1, dispatcher.Dispatch(10, 2, false));
    ASSERT_EQ(3u, console.calls.size());
    for (const Call& call : console.calls) EXPECT_EQ(2, call.data);
    EXPECT_EQ(1, console.trayMenu);
}

TEST(SignalDispatcher, OutputCodesStartAtMinusOneAndStoreWhatTheHandlerLeft)
{
    for (int code : {17, 18, 19, 20, 23}) {
        SCOPED_TRACE(code);
        FakeConsole console;
        SignalDispatcher dispatcher(console);
        int seen = 0;
        // The first plug-in leaves 8 and answers 2, which is not "handled", so the second still
        // runs. It finds the 8, because both work on the same copy, then replaces it with 6 and
        // ends the relay.
        console.plugins = {Answering(2, 8), [&](int, intptr_t data) {
                               seen = *reinterpret_cast<int*>(data);
                               *reinterpret_cast<int*>(data) = 6;
                               return 1;
                           }};
        int value = 99;
        EXPECT_EQ(1, dispatcher.Dispatch(code, Address(value), true));
        EXPECT_EQ(8, seen) << "the value the first plug-in left reaches the next";
        EXPECT_EQ(6, value);

        console.plugins.clear();
        // The caller's 6 turns into -1 although the result is 0, so callers cannot count on their
        // old value surviving an unanswered request.
        EXPECT_EQ(0, dispatcher.Dispatch(code, Address(value), true));
        EXPECT_EQ(-1, value) << "no plug-in: -1 is stored";
    }
}

// The settings read leaves its start value when "BackupSize" is not a number.
TEST(SignalDispatcher, BackupSizeThatIsNoNumberGivesTheStartValue)
{
    // Reporting success without writing exposes what the dispatcher put in its variable before the
    // call. That is 1, unlike the 0 stored for a missing key, so the two cases must stay apart.
    class WordInSettings : public FakeConsole {
    public:
        bool ReadBackupSize(int*) override { return true; }   // read answered 1, value untouched
    };
    WordInSettings console;
    SignalDispatcher dispatcher(console);
    int size = -3;
    EXPECT_EQ(1, dispatcher.Dispatch(38, Address(size), true));
    EXPECT_EQ(1, size);
}

// Only the data word 2 closes popups; every other number of code 10 is the
// tray menu's switch, passed on as it came.
TEST(SignalDispatcher, CodeTenWithAnyOtherNumberSwitchesTheTrayMenu)
{
    // 0x10002 has 2 in its low 16 bits; comparing only those would take it for the close request.
    for (intptr_t data : {3, 4, 100, -1, -2, 0x10002}) {
        SCOPED_TRACE(data);
        FakeConsole console;
        SignalDispatcher dispatcher(console);
        console.plugins = {Answering(1), Answering(1)};
        // 77 is not among the numbers tried, so a switch that was never passed on shows up.
        console.trayMenu = 77;
        EXPECT_EQ(1, dispatcher.Dispatch(10, data, false));
        EXPECT_EQ(static_cast<int>(data), console.trayMenu);
        EXPECT_TRUE(console.calls.empty());
    }
}

// A relay reads the plug-in count at every step: a plug-in loaded while the
// relay runs (by a plug-in it called) is reached by the same relay.
TEST(SignalDispatcher, APluginAddedDuringARelayIsReached)
{
    // The result is 1 in each row for different reasons: the relays to all return it regardless,
    // while code 11 gets it only from the added plug-in, since the first answers 0.
    const struct {
        int code;
        intptr_t data;
        int result;
    } cases[] = {
        {10, 2, 1},   // to all
        {27, 3, 1},   // to all
        {11, 3, 1},   // until one answers 1: only the added one does
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        FakeConsole console;
        SignalDispatcher dispatcher(console);
        console.plugins.reserve(2);   // the running plug-in must not move while the table grows
        console.plugins.push_back([&console](int, intptr_t) {
            // The size check adds just one plug-in, so the relay has an end.
            if (console.plugins.size() == 1) console.plugins.push_back(Answering(1));
            return 0;
        });
        EXPECT_EQ(c.result, dispatcher.Dispatch(c.code, c.data, true));
        // A count taken once at the start would give one call here instead of two.
        ASSERT_EQ(2u, console.calls.size());
        EXPECT_EQ(1, console.calls[1].plugin);
        EXPECT_EQ(c.code, console.calls[1].code);
    }
}
