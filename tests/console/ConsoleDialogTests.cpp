// The console's main window in this process: signals from inside the console
// (the callback plug-ins get) reach the settings and the auto-start value.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <CConsoleApp.h>
#include <CConsoleDlg.h>
#include <ConsoleMessages.h>
#include <ScratchFolder.h>

namespace {

// The real main window with a test script run once it is initialised.
class ScriptedConsole : public CConsoleDlg {
public:
    explicit ScriptedConsole(std::function<void()> script) : script_(std::move(script)) {}
    BOOL OnInitDialog() override
    {
        CConsoleDlg::OnInitDialog();
        script_();
        EndDialog(IDOK);
        return TRUE;
    }

private:
    std::function<void()> script_;
};

class ConsoleInProcess : public ::testing::Test {
protected:
    // The console reads tolvane.ini beside the running program, here the test.
    void UseSettings(const std::string& text)
    {
        std::string path = ScratchFolder::BuildFolder() + "tolvane.ini";
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
        CConsoleApp::Instance().ComputeProcessValues();
    }
    void TearDown() override { DeleteFileA((ScratchFolder::BuildFolder() + "tolvane.ini").c_str()); }

    void Run(std::function<void()> script)
    {
        ScriptedConsole console(std::move(script));
        console.DoModal();
    }
};

std::string RunValue()
{
    HKEY key = nullptr;
    char value[MAX_PATH] = "";
    DWORD size = sizeof(value);
    DWORD type = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return "<no key>";
    }
    LONG status = RegQueryValueExA(key, "Tolvane", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return "<none>";
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ(strlen(value) + 1, size) << "the stored length counts the terminating NUL";
    return value;
}

}  // namespace

TEST_F(ConsoleInProcess, BackupSizeComesFromTheSettings)
{
    struct Case {
        const char* settings;
        int expected;
    } cases[] = {
        {"[Settings]\r\nBackupSize = 250\r\n", 250},
        {"[Settings]\r\nOther = 1\r\n", 0},
        {"[Settings]\r\nBackupSize = lots\r\n", 1},
        {"[Elsewhere]\r\nBackupSize = 7\r\n", 0},
    };
    for (const Case& c : cases) {
        UseSettings(c.settings);
        int value = -5;
        int result = 0;
        Run([&] { result = ConsoleCallback(38, reinterpret_cast<intptr_t>(&value)); });
        EXPECT_EQ(1, result) << c.settings;
        EXPECT_EQ(c.expected, value) << c.settings;
    }
}

TEST_F(ConsoleInProcess, AutoStartValueIsWrittenWithTheShortPathAndDeleted)
{
    UseSettings("[Settings]\r\n");
    char path[MAX_PATH] = "";
    char shortPath[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    GetShortPathNameA(path, shortPath, MAX_PATH);

    int on = 1;
    int off = 0;
    int results[2] = {};
    std::string afterOn;
    Run([&] {
        results[0] = ConsoleCallback(39, reinterpret_cast<intptr_t>(&on));
        afterOn = RunValue();
        results[1] = ConsoleCallback(39, reinterpret_cast<intptr_t>(&off));
    });
    EXPECT_EQ(1, results[0]);
    EXPECT_EQ(1, results[1]);
    EXPECT_EQ(shortPath, afterOn);
    EXPECT_EQ("<none>", RunValue());
}

TEST_F(ConsoleInProcess, RelayCodesWithoutPlugins)
{
    UseSettings("[Settings]\r\n");
    int output = 99;
    int inout = 42;
    int section = 100;
    int results[5] = {};
    Run([&] {
        results[0] = ConsoleCallback(17, reinterpret_cast<intptr_t>(&output));
        results[1] = ConsoleCallback(24, reinterpret_cast<intptr_t>(&inout));
        results[2] = ConsoleCallback(11, 3);
        results[3] = ConsoleCallback(31, reinterpret_cast<intptr_t>(&section));
        results[4] = ConsoleCallback(17, 0);
    });
    EXPECT_EQ(0, results[0]);
    EXPECT_EQ(-1, output);
    EXPECT_EQ(1, results[1]);
    EXPECT_EQ(42, inout);
    EXPECT_EQ(0, results[2]);
    EXPECT_EQ(1, results[3]);
    EXPECT_EQ(0, results[4]) << "a null address is refused, not written";
}

TEST(ConsoleCallbackWithoutWindow, AnswersZero)
{
    int value = 5;
    EXPECT_EQ(0, ConsoleCallback(38, reinterpret_cast<intptr_t>(&value)));
    EXPECT_EQ(5, value);
}
