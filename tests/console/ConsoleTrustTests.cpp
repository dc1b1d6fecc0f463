// Signals whose data word is an address, delivered to the real console from this
// (another) process in every way Windows offers: the console refuses them all,
// stays alive and writes nothing. Also the decision itself, on the documented
// answers of InSendMessageEx. And settings that lead the console's plug-ins and
// help file out of its program folder.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include <ChildProcess.h>
#include <RecordingWindow.h>
#include <ScratchFolder.h>
#include <WindowProbe.h>
#include "ConsoleInstall.h"
#include "SuiteNames.h"
#include "SignalSender.h"

namespace {

const UINT kFindConsole = RegisterWindowMessageA(SuiteNames::kFindConsoleMessage);
const UINT kSignalOut = RegisterWindowMessageA(SuiteNames::kSignalOutMessage);
const UINT kSignalIn = RegisterWindowMessageA(SuiteNames::kSignalInMessage);
const int kBackupSizeCode = 38;
const int kAutoStartCode = 39;
// Relayed to every plug-in with its plain number: the recording plug-in writes it down.
const int kMarkerCode = 27;

TEST(SignalSender, OnlyAnUnpostedMessageNoOtherThreadDeliveredIsOwn)
{
    struct Case {
        bool posted;
        DWORD flags;
        bool own;
    } cases[] = {
        {false, SignalSender::kNoSend, true},
        {true, SignalSender::kNoSend, false},
        {false, SignalSender::kSend, false},
        {false, SignalSender::kSend | SignalSender::kReplied, false},
        {false, SignalSender::kNotify, false},
        {false, SignalSender::kCallback, false},
        {false, SignalSender::kCallback | SignalSender::kReplied, false},
        {true, SignalSender::kSend, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.own, SignalSender::IsOwnThread(c.posted, c.flags)) << c.posted << " " << c.flags;
}

bool AutoStartValueExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    const bool exists = RegQueryValueExA(key, SuiteNames::kAutoStartValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return exists;
}

std::string GetWindowTextString(HWND window)
{
    char text[128] = "";
    if (window != nullptr)
        GetWindowTextA(window, text, sizeof(text));
    return text;
}

void CALLBACK IgnoreAnswer(HWND, UINT, ULONG_PTR, LRESULT) {}

class ForeignSignals : public ::testing::Test {
protected:
    void SetUp() override
    {
        install.WriteSettings("BackupSize = 250\r\nPlugin0000=rec_a.dll\r\n");
        ASSERT_TRUE(install.AddPlugin("rec_a.dll"));
        ASSERT_FALSE(AutoStartValueExists());
        ASSERT_TRUE(install.StartServices());
        ASSERT_TRUE(install.StartConsole());
        window = install.WaitForMainWindow();
        ASSERT_NE(nullptr, window);
        // An address that is valid inside the console: its executable's image. Reading
        // it succeeds, writing it fails, so a served code 39 would switch auto-start on
        // and a served code 38 would end the console.
        consoleAddress = GetWindowLongPtrA(window, GWLP_HINSTANCE);
        ASSERT_NE(0, consoleAddress);
    }

    void TearDown() override
    {
        EXPECT_TRUE(install.StopConsole()) << "the console did not stop";
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, SuiteNames::kAutoStartValue);
            RegCloseKey(key);
        }
    }

    // The console answers a plain sent message again once it has handled all before it.
    bool ConsoleAnswers()
    {
        DWORD_PTR answer = 0;
        return install.Console().Running() &&
               SendMessageTimeoutA(window, kFindConsole, 0, 0, SMTO_BLOCK, 5000, &answer) && answer == kFindConsole;
    }

    // A sent message is handled before posted ones, so it cannot tell that a
    // posted signal was handled. A marker posted after it can: the console
    // takes posted messages in order, and its plug-in writes the marker down.
    void WaitForPostedMarker(const char* way)
    {
        const std::string heard = std::to_string(kMarkerCode) + " " + std::to_string(++markers);
        ASSERT_TRUE(PostMessageA(window, SuiteNames::kConsoleSignalMessage, kMarkerCode, markers)) << way;
        EXPECT_TRUE(WindowProbe::WaitUntil([&] {
            for (const std::string& line : LinesOf(install.PluginLog(), "rec_a.dll"))
                if (line == heard) return true;
            return !install.Console().Running();
        }, 10000)) << way;
    }

    void ExpectRefused(const char* way)
    {
        WaitForPostedMarker(way);
        EXPECT_TRUE(ConsoleAnswers()) << way;
        EXPECT_FALSE(AutoStartValueExists()) << way;
    }

    ConsoleInstall install;
    HWND window = nullptr;
    LONG_PTR consoleAddress = 0;
    int markers = 0;
};

TEST_F(ForeignSignals, EveryWayOfDeliveryIsRefused)
{
    for (int code : {kAutoStartCode, kBackupSizeCode}) {
        DWORD_PTR answer = 0xDEAD;
        ASSERT_TRUE(SendMessageTimeoutA(window, SuiteNames::kConsoleSignalMessage, code, consoleAddress, SMTO_BLOCK, 5000, &answer));
        EXPECT_EQ(0u, answer) << code;
        ExpectRefused("SendMessage");

        ASSERT_TRUE(SendNotifyMessageA(window, SuiteNames::kConsoleSignalMessage, code, consoleAddress));
        ExpectRefused("SendNotifyMessage");

        ASSERT_TRUE(SendMessageCallbackA(window, SuiteNames::kConsoleSignalMessage, code, consoleAddress, IgnoreAnswer, 0));
        ExpectRefused("SendMessageCallback");

        ASSERT_TRUE(PostMessageA(window, SuiteNames::kConsoleSignalMessage, code, consoleAddress));
        ExpectRefused("PostMessage");
    }
}

// The system menu runs its own modal loop, which takes posted messages from the
// queue instead of the console's loop.
TEST_F(ForeignSignals, PostedDuringTheSystemMenuIsRefused)
{
    ASSERT_TRUE(PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, ' '));
    HWND menu = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil([&] {
        menu = FindWindowA("#32768", nullptr);
        return menu && IsWindowVisible(menu);
    })) << "the system menu did not open";

    for (int code : {kAutoStartCode, kBackupSizeCode})
        ASSERT_TRUE(PostMessageA(window, SuiteNames::kConsoleSignalMessage, code, consoleAddress));
    // Posted messages are taken in order: once this one has closed the menu, its
    // loop has dispatched the signals.
    ASSERT_TRUE(PostMessageA(window, WM_CANCELMODE, 0, 0));
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }));
    ExpectRefused("PostMessage during the system menu");
}

// The broadcast handle would carry the answer to every window of the desktop.
TEST_F(ForeignSignals, SignalOutAnswersNoBroadcast)
{
    RecordingWindow counter(kSignalIn);
    ASSERT_TRUE(PostMessageA(window, kSignalOut, reinterpret_cast<WPARAM>(HWND_BROADCAST), 0));
    EXPECT_TRUE(install.Console().Wait(10000));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_EQ(0, counter.Count());
}

// An asker whose thread stopped taking messages: the console answers, gives up
// after a short time and still ends.
struct HungAsker {
    HANDLE ready;
    HANDLE release;
    HWND window;
};

DWORD WINAPI RunHungAsker(LPVOID parameter)
{
    auto* hung = static_cast<HungAsker*>(parameter);
    RecordingWindow asker(kSignalIn);
    hung->window = asker.Handle();
    SetEvent(hung->ready);
    WaitForSingleObject(hung->release, 60000);  // hung: no message is taken meanwhile
    return 0;
}

TEST_F(ForeignSignals, AHungAskerDoesNotHoldTheConsole)
{
    HungAsker hung = {CreateEventA(nullptr, TRUE, FALSE, nullptr), CreateEventA(nullptr, TRUE, FALSE, nullptr),
                      nullptr};
    HANDLE thread = CreateThread(nullptr, 0, RunHungAsker, &hung, 0, nullptr);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hung.ready, 10000));

    ASSERT_TRUE(PostMessageA(window, kSignalOut, reinterpret_cast<WPARAM>(hung.window), 0));
    EXPECT_TRUE(install.Console().Wait(15000)) << "the console waited for the hung asker";

    SetEvent(hung.release);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(hung.release);
    CloseHandle(hung.ready);
}

// The last folder name of a scratch folder's path ("...\\plugins-elsewhere_12_3\\" gives its last part).
std::string FolderName(const ScratchFolder& folder)
{
    const std::string path = folder.Path().substr(0, folder.Path().size() - 1);
    return path.substr(path.find_last_of('\\') + 1);
}

// tolvane.ini is writable where the program folder is not always: values that
// lead elsewhere load no code and open no help file, and the trace says so.
TEST(ConsoleTrust, PluginsAndHelpOnlyFromInsideTheProgramFolder)
{
    ConsoleInstall install;
    ScratchFolder elsewhere("plugins-elsewhere");
    ASSERT_TRUE(elsewhere.CopyFromBuild("recording_plugin.dll", "rec_far.dll"));
    ASSERT_TRUE(elsewhere.Write("guide.chm", "ITSF"));
    const std::string up = "..\\" + FolderName(elsewhere);
    const std::vector<std::string> outside = {
        elsewhere.File("rec_far.dll"),        // a full path elsewhere
        up + "\\rec_far.dll",                 // relative, but climbing out
        "modules\\..\\" + up + "\\rec_far.dll",
        "nul",                                // a device
        "rec_a.dll:stream",                   // a stream of a plug-in that is there
    };
    std::string settings;
    for (size_t i = 0; i < outside.size(); ++i)
        settings += "Plugin000" + std::to_string(i) + "=" + outside[i] + "\r\n";
    settings += "Plugin000" + std::to_string(outside.size()) + "=rec_a.dll\r\nHelpDir=" + up +
                "\r\nHelpFile=guide.chm\r\n";
    install.WriteSettings(settings);
    ASSERT_TRUE(install.AddPlugin("rec_a.dll"));
    ASSERT_TRUE(install.StartServices());
    ASSERT_TRUE(install.StartConsole("/trace", install.folder.File("trace.txt")));
    HWND main = install.WaitForMainWindow();
    ASSERT_NE(nullptr, main);

    // The plug-in inside still loads, and takes the first tab.
    EXPECT_EQ("rec_a", GetWindowTextString(GetDlgItem(main, ConsoleInstall::kFirstTab)));
    EXPECT_EQ(nullptr, GetDlgItem(main, ConsoleInstall::kFirstTab + 1));
    EXPECT_EQ("", elsewhere.Read("plugins.log"));
    for (const std::string& value : outside) {
        // A value with a colon is taken as a full path, any other joined to the program folder.
        const std::string path = value.find(':') != std::string::npos ? value : install.folder.Path() + value;
        EXPECT_NE(std::string::npos,
                  install.folder.Read("trace.txt").find("TOLVANE: plug-in " + path +
                                                        " is outside the program folder, not loaded"))
            << value;
    }

    // The help button: the file lies one folder up and beside, so nothing opens.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(main, WM_COMMAND, MAKEWPARAM(2112, BN_CLICKED), 0, SMTO_BLOCK, 5000, &ignored);
    const std::string helpTrace =
        "TOLVANE: help file " + install.folder.Path() + up + "\\guide.chm is outside the program folder, not opened";
    EXPECT_TRUE(WindowProbe::WaitUntil([&] {
        return install.folder.Read("trace.txt").find(helpTrace) != std::string::npos;
    })) << install.folder.Read("trace.txt");
    EXPECT_EQ(std::string::npos, install.folder.Read("trace.txt").find("Help not found"));
    EXPECT_TRUE(install.StopConsole());
}

}  // namespace
