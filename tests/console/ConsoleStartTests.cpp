// The real tolvane.exe in a scratch program folder: single instance, options,
// trace output and the registered messages other modules send it.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <ChildProcess.h>
#include <RecordingWindow.h>
#include <ScratchFolder.h>
#include <SuiteNames.h>
#include <WindowProbe.h>
#include "ConsoleInstall.h"

namespace {

const UINT kFindConsole = RegisterWindowMessageA(SuiteNames::kFindConsoleMessage);
const UINT kSignalOut = RegisterWindowMessageA(SuiteNames::kSignalOutMessage);
const UINT kSignalIn = RegisterWindowMessageA(SuiteNames::kSignalInMessage);

class ConsoleFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        install.WriteSettings("Product\t= \"Scratch Console\"\r\nBackupSize = 250\r\n");
        ASSERT_TRUE(install.StartServices());
    }

    std::string Program() const { return install.folder.File("tolvane.exe"); }

    // Starts the console and waits for its main window.
    HWND StartConsole(const std::string& arguments = "")
    {
        return install.StartConsole(arguments) ? install.WaitForMainWindow() : nullptr;
    }

    ConsoleInstall install;
};

LRESULT SendSignal(HWND console, int code, LPARAM data)
{
    DWORD_PTR result = 0xDEAD;
    SendMessageTimeoutA(console, SuiteNames::kConsoleSignalMessage, code, data, SMTO_BLOCK, 5000, &result);
    return static_cast<LRESULT>(result);
}

}  // namespace

TEST_F(ConsoleFolder, TraceOptionsReachStandardOutput)
{
    // With "/stop" and no console running the program traces its start and end only.
    struct Case {
        const char* arguments;
        bool traced;
    } cases[] = {
        {"/stop /trace", true},
        {"/stop /TRACE:3", true},
        {"/stop /tracex", true},
        {"/stop /trace:", false},
        {"/stop /trace:0", false},
        {"/stop", false},
    };
    for (const Case& c : cases) {
        DWORD exitCode = STILL_ACTIVE;
        std::string output = ChildProcess::Output(Program(), c.arguments, 20000, &exitCode);
        EXPECT_NE(STILL_ACTIVE, exitCode) << c.arguments;
        if (c.traced) {
            EXPECT_EQ("TOLVANE: init instance\nTOLVANE: exit instance\n", output) << c.arguments;
        } else {
            EXPECT_EQ("", output) << c.arguments;
        }
    }
}

TEST_F(ConsoleFolder, StopWithoutConsoleStartsNothing)
{
    ChildProcess stopper;
    ASSERT_TRUE(stopper.Start(Program(), "/stop"));
    ASSERT_TRUE(stopper.Wait(10000));
    EXPECT_EQ(nullptr, WindowProbe::FindTopLevel(stopper.Id(), nullptr));
}

TEST_F(ConsoleFolder, AnswersFindMessageWithItsOwnNumber)
{
    HWND window = StartConsole();
    ASSERT_NE(nullptr, window);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(window, kFindConsole, 0, 0, SMTO_BLOCK, 2000, &answer));
    EXPECT_EQ(kFindConsole, answer);

    char title[128] = "";
    GetWindowTextA(window, title, sizeof(title));
    EXPECT_STREQ("Scratch Console", title);

    RecordingWindow other(kSignalIn);
    EXPECT_NE(kFindConsole, static_cast<UINT>(SendMessageA(other.Handle(), kFindConsole, 0, 0)));
}

TEST_F(ConsoleFolder, SecondStartBringsTheRunningConsoleBack)
{
    HWND window = StartConsole();
    ASSERT_NE(nullptr, window);
    ShowWindow(window, SW_HIDE);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(window); }));

    DWORD exitCode = STILL_ACTIVE;
    std::string output = ChildProcess::Output(Program(), "/trace", 20000, &exitCode);
    EXPECT_NE(STILL_ACTIVE, exitCode);
    EXPECT_EQ("TOLVANE: init instance\nTOLVANE: tolvane window found\nTOLVANE: exit instance\n", output);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
    EXPECT_TRUE(install.Console().Running()) << "a second start never ends the first";
}

TEST_F(ConsoleFolder, StopClosesTheRunningConsole)
{
    ASSERT_NE(nullptr, StartConsole("/trace"));
    std::string output = ChildProcess::Output(Program(), "/stop /trace");
    EXPECT_EQ("TOLVANE: init instance\nTOLVANE: tolvane window found\nTOLVANE: exit instance\n", output);
    EXPECT_TRUE(install.Console().Wait(10000));
}

TEST_F(ConsoleFolder, SignalOutIsAnsweredWithTheProcessIdThenTheConsoleEnds)
{
    HWND window = StartConsole();
    ASSERT_NE(nullptr, window);
    RecordingWindow receiver(kSignalIn);
    PostMessageA(window, kSignalOut, reinterpret_cast<WPARAM>(receiver.Handle()), 0);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return receiver.Count() > 0; }));
    ASSERT_EQ(1, receiver.Count());
    EXPECT_EQ(install.Console().Id(), static_cast<DWORD>(receiver.Received()[0]));
    EXPECT_TRUE(install.Console().Wait(10000));
}

TEST_F(ConsoleFolder, SignalsFromAnotherProcessGetPlainNumberCodesOnly)
{
    HWND window = StartConsole();
    ASSERT_NE(nullptr, window);

    // An address in this process means nothing in the console's; those codes are refused.
    int value = 1234;
    LPARAM address = reinterpret_cast<LPARAM>(&value);
    struct Case {
        int code;
        LPARAM data;
        LRESULT expected;
    } cases[] = {
        {10, 0, 1}, {10, 1, 1}, {10, 2, 1},   // tray menu off, on; close popups
        {11, 5, 0},                            // no plug-in handles it
        {27, 5, 1},
        {17, address, 0}, {24, address, 0}, {31, address, 0},
        {38, address, 0}, {39, address, 0},
        {100, 0, 1}, {9, 0, 1},                // codes without a row
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, SendSignal(window, c.code, c.data)) << "code " << c.code;

    // Posted, the address codes touch nothing either; the console keeps running.
    PostMessageA(window, SuiteNames::kConsoleSignalMessage, 39, 0x10);
    PostMessageA(window, SuiteNames::kConsoleSignalMessage, 17, 0x10);
    EXPECT_EQ(1, SendSignal(window, 100, 0));
    EXPECT_TRUE(install.Console().Running());

    HKEY run = nullptr;
    char stored[MAX_PATH] = "";
    DWORD size = sizeof(stored);
    bool autoStartWritten = false;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, 0, KEY_READ, &run) == ERROR_SUCCESS) {
        autoStartWritten = RegQueryValueExA(run, SuiteNames::kAutoStartValue, nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(stored), &size) == ERROR_SUCCESS;
        RegCloseKey(run);
    }
    EXPECT_FALSE(autoStartWritten);
}

namespace {

std::string TitleOf(HWND window)
{
    char title[128] = "";
    GetWindowTextA(window, title, sizeof(title));
    return title;
}

// A second start without options, and the running console's window afterwards.
void StartAgain(const std::string& program)
{
    DWORD exitCode = STILL_ACTIVE;
    ChildProcess::Output(program, "", 20000, &exitCode);
    EXPECT_NE(STILL_ACTIVE, exitCode) << "the second start ends";
}

}  // namespace

// The product name is "Product" of the settings, else the settings' text
// "IDS_QX_DESKTOP", else the string table's "Haldrex v4.0"; without any
// settings file the console runs all the same and creates none.
TEST_F(ConsoleFolder, ProductNameFallsBackToTheTextThenToTheStringTable)
{
    const struct {
        const char* what;
        const char* settings;   // nullptr: no tolvane.ini at all
        const char* title;
    } cases[] = {
        {"the settings' text", "[Settings]\r\nBackupSize=1\r\n[LangSupport]\r\nIDS_QX_DESKTOP = \"Desk Top Name\"\r\n",
         "Desk Top Name"},
        {"neither", "[Settings]\r\nBackupSize=1\r\n[LangSupport]\r\nIDS_OTHER = x\r\n", "Haldrex v4.0"},
        {"no settings file", nullptr, "Haldrex v4.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string settings = install.folder.File("tolvane.ini");
        if (c.settings) {
            ASSERT_TRUE(install.folder.Write("tolvane.ini", c.settings));
        } else {
            DeleteFileA(settings.c_str());
        }
        HWND window = StartConsole();
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(c.title, TitleOf(window));
        EXPECT_TRUE(install.StopConsole());
        if (!c.settings) {
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(settings.c_str()));
        }
    }
}

// A console that started hidden in the notification area comes forward.
TEST_F(ConsoleFolder, SecondStartShowsAConsoleThatStartedHidden)
{
    install.WriteSettings("AutoMin=1\r\n");
    ASSERT_TRUE(install.StartConsole());
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return install.TrayWindow() != nullptr; }));
    HWND window = install.MainWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(IsWindowVisible(window));

    // It keeps itself hidden through its first second; a start after that
    // brings it forward. Starts are repeated until one comes late enough.
    EXPECT_TRUE(WindowProbe::WaitUntil(
        [&] {
            StartAgain(Program());
            return WindowProbe::WaitUntil([&] { return IsWindowVisible(window) != FALSE; }, 2000);
        },
        20000));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(install.Console().Running());
}

// Minimised first, then hidden: the second start shows and restores it.
TEST_F(ConsoleFolder, SecondStartRestoresAConsoleThatIsMinimisedAndHidden)
{
    HWND window = StartConsole();
    ASSERT_NE(nullptr, window);
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return IsIconic(window) != FALSE; }));
    ShowWindow(window, SW_HIDE);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(window); }));

    StartAgain(Program());
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return IsWindowVisible(window) && !IsIconic(window); }));
    EXPECT_TRUE(install.Console().Running());
}
