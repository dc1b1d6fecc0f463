// The real ombrix.exe in a scratch program folder, driven through its windows
// as a user would: the check box, the country box, OK, Enter, Escape and the
// close request; checked in its windows and in the bytes of tolvane.ini.
#include <gtest/gtest.h>
#include <windows.h>
#include <cctype>
#include <memory>
#include <string>
#include <vector>
#include <ChildProcess.h>
#include <ScratchFolder.h>
#include <MouseInput.h>
#include <WindowProbe.h>
#include <cstdio>
#include "ScreenImage.h"

namespace {

// Control identifiers. The first four belong to the settings dialog; kMessage is the text of the
// message dialog opened over it. Both dialogs use IDOK for their button.
const int kEnable = 1000;
const int kSelectLabel = 1001;
const int kCountry = 1002;
const int kExplain = 1003;
const int kMessage = 1004;

// The message shown when the settings file supplies no text of its own for it.
const char kNoCountry[] = "No country selected from the list! You must select a country!";

// Ends each line with a line break, the last one included, so an empty string in the list gives a
// blank line.
std::string Crlf(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

std::string TextOf(HWND window)
{
    // Stays empty when the call fails or the window does not answer within five seconds, so
    // callers can poll with it while a dialog is still being built.
    char text[2048] = "";
    // GetWindowText cannot read a control of another process. WM_GETTEXT can, as the system
    // carries the text across, and the timeout keeps a hung program from hanging the test.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        nullptr);
    return text;
}


// The value of a key of section "Settings" as written in the file, or "" when missing.
std::string StoredValue(const std::string& file, const std::string& key)
{
    // Matches only a key at the start of a line, followed by the tab, equals sign and space that
    // the program writes: "\r\nOMBRIX_Country\t= 237\r\n" gives "237". A line spaced as "KEY = 1"
    // is not found.
    const std::string marker = "\r\n" + key + "\t= ";
    const size_t at = file.find(marker);
    if (at == std::string::npos) return "";
    const size_t start = at + marker.size();
    // If no line break follows, the count becomes larger than the text and substr stops at its
    // end.
    return file.substr(start, file.find("\r\n", start) - start);
}

// Accepts 32 hexadecimal digits in groups of 8, 4, 4, 4 and 12. With four dashes that makes 36
// characters, the dashes at 8, 13, 18 and 23. Capital letters and braces are refused.
bool IsStandardIdentifier(const std::string& text)
{
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Each test runs the program in a scratch folder of its own. It writes the settings first, calls
// Start, which sets program and dialog, acts on the dialog's controls, and waits with Ends before
// it reads the saved result. After Ends the dialog handle is stale until the next Start.
class Ombrix : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.CopyFromBuild("ombrix.exe"));
        ASSERT_TRUE(folder.CopyFromBuild("framework.dll"));
    }

    void WriteSettings(const std::string& bytes) { ASSERT_TRUE(folder.Write("tolvane.ini", bytes)); }
    std::string Settings() const { return folder.Read("tolvane.ini"); }

    // Starts the program and waits for its settings dialog.
    HWND Start()
    {
        // Replaces the process object of an earlier run, so a test that starts the program twice
        // calls Ends in between.
        program = std::make_unique<ChildProcess>();
        if (!program->Start(folder.File("ombrix.exe"), "")) return nullptr;
        // A visible dialog is not enough: the wait goes on until the country box has entries, so
        // that tests do not look at a half-built dialog.
        WindowProbe::WaitUntil([&] {
            dialog = FindDialog(nullptr);
            return dialog != nullptr && GetDlgItem(dialog, kCountry) &&
                   SendMessageA(GetDlgItem(dialog, kCountry), CB_GETCOUNT, 0, 0) > 0;
        });
        return dialog;
    }

    // "#32770" is the class name the system gives to dialogs. The exclude handle lets the search
    // for the message skip the settings dialog, which stays visible beneath it; null excludes
    // nothing.
    HWND FindDialog(HWND exclude) const
    {
        return WindowProbe::FindTopLevel(program->Id(), [exclude](HWND window) {
            char name[16] = "";
            GetClassNameA(window, name, sizeof(name));
            return window != exclude && IsWindowVisible(window) && lstrcmpA(name, "#32770") == 0;
        });
    }

    // The message dialog the settings dialog opens over itself.
    HWND WaitForMessage() const
    {
        HWND message = nullptr;
        // The message may be visible before its text is set, so both are awaited.
        WindowProbe::WaitUntil([&] {
            message = FindDialog(dialog);
            return message != nullptr && !TextOf(GetDlgItem(message, kMessage)).empty();
        });
        return message;
    }

    HWND Item(int id) const { return GetDlgItem(dialog, id); }
    bool Ticked() const { return SendMessageA(Item(kEnable), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool CountryEnabled() const { return IsWindowEnabled(Item(kCountry)) != FALSE; }
    // CB_ERR, which is -1, when nothing is selected.
    int Selection() const { return static_cast<int>(SendMessageA(Item(kCountry), CB_GETCURSEL, 0, 0)); }
    // Asked for in UTF-16: the text crosses the process boundary as the box keeps it.
    std::string Entry(int index) const
    {
        wchar_t wide[256] = L"";
        // With an index outside the box nothing is copied, and the result is an empty string.
        SendMessageW(Item(kCountry), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(wide));
        char text[256] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
        return text;
    }

    // Choices go through the dialog's own queue, in order with the clicks.
    void Choose(int selection)
    {
        // CB_SETCURSEL sends the dialog no selection notification, unlike a choice made by hand.
        PostMessageA(Item(kCountry), CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
        // Posting returns at once, so the choice is certain only when the box reports it.
        ASSERT_TRUE(WindowProbe::WaitUntil([&] { return Selection() == selection; }));
    }
    void ClickEnable()
    {
        const bool before = Ticked();
        PostMessageA(Item(kEnable), BM_CLICK, 0, 0);
        // Waits for the box as well as the tick, since the two need not change at the same moment.
        // From ticked, the wait ends when the tick is gone and the country box is disabled.
        ASSERT_TRUE(WindowProbe::WaitUntil([&] { return Ticked() != before && CountryEnabled() == !before; }));
    }
    // Posted, not sent: OK may open the message dialog, and a sent click would not return until
    // that was closed. Callers follow it with WaitForMessage or Ends.
    void ClickOk() { PostMessageA(Item(IDOK), BM_CLICK, 0, 0); }
    bool Ends() { return program->Wait(10000); }

    // Declared before program and so destroyed after it: the process object goes first, then the
    // folder it ran from.
    ScratchFolder folder{"ombrix"};
    std::unique_ptr<ChildProcess> program;
    HWND dialog = nullptr;
};

// Holds no OMBRIX keys, so the program behaves as on a first run, and no texts for its dialogs, so
// the built-in ones appear.
const std::string kPlainSettings = Crlf({"; Settings of the Haldrex console.", "[Settings]",
                                         "Product\t= \"Haldrex v4.0\"", "", "[LangSupport]",
                                         "IDS_QX_DESKTOP\t= \"Haldrex v4.0\""});

}  // namespace

TEST_F(Ombrix, FirstRunAsksForACountryUntilOneIsChosen)
{
    WriteSettings(kPlainSettings);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Ticked());
    EXPECT_TRUE(CountryEnabled());
    // Reporting is ticked by default, but no country is suggested.
    EXPECT_EQ(CB_ERR, Selection());
    // The 236 countries of the table and "<Other country>" before them, at indices 0 to 236.
    EXPECT_EQ(237, SendMessageA(Item(kCountry), CB_GETCOUNT, 0, 0));
    EXPECT_EQ("<Other country>", Entry(0));
    EXPECT_EQ("Afghanistan", Entry(1));
    EXPECT_EQ("Zimbabwe", Entry(236));
    EXPECT_EQ("Enable Ombrix", TextOf(Item(kEnable)));
    EXPECT_EQ("Select country", TextOf(Item(kSelectLabel)));
    EXPECT_EQ("&Ok", TextOf(Item(IDOK)));
    // Two paragraphs, one line feed between them.
    const std::string explanation = TextOf(Item(kExplain));
    EXPECT_EQ(0u, explanation.find("By selecting this feature, you agree"));
    EXPECT_NE(std::string::npos, explanation.find("against virus threats. \nReports shall not contain"));
    EXPECT_EQ(std::string::npos, explanation.find('\r'));
    EXPECT_EQ("", TextOf(dialog));

    // OK, then Enter: each time the message, and the settings stay open and unwritten.
    for (bool enterKey : {false, true}) {
        if (enterKey) {
            // Enter goes to the check box and not to OK, so it can press OK only through the
            // dialog's keyboard handling.
            PostMessageA(Item(kEnable), WM_KEYDOWN, VK_RETURN, 0);
        } else {
            ClickOk();
        }
        HWND message = WaitForMessage();
        ASSERT_TRUE(message) << enterKey;
        EXPECT_EQ(kNoCountry, TextOf(GetDlgItem(message, kMessage)));
        EXPECT_EQ("Notice", TextOf(message));
        EXPECT_EQ("&Ok", TextOf(GetDlgItem(message, IDOK)));
        // Escape ends the message (unlike the settings dialog).
        if (enterKey) {
            PostMessageA(GetDlgItem(message, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
        } else {
            PostMessageA(GetDlgItem(message, IDOK), BM_CLICK, 0, 0);
        }
        // The message counts as closed whether its window was destroyed or only hidden.
        EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindow(message) || !IsWindowVisible(message); }));
        EXPECT_TRUE(program->Running());
        EXPECT_EQ(kPlainSettings, Settings());
    }

    // "<Other country>" is a valid choice: index 0 ends the dialog and is stored as 237.
    Choose(0);
    ClickOk();
    ASSERT_TRUE(Ends());
    EXPECT_EQ("237", StoredValue(Settings(), "OMBRIX_Country"));
}

TEST_F(Ombrix, TheChosenCountryIsStoredByItsNumberAndShownAgainNextTime)
{
    struct Case {
        int selection;
        const char* name;
        const char* stored;
    };
    const Case cases[] = {{236, "Zimbabwe", "236"}, {1, "Afghanistan", "1"}, {0, "<Other country>", "237"}};
    for (const Case& c : cases) {
        // Puts back a file without OMBRIX keys, so that each case starts as a first run and not
        // with the country saved by the one before.
        WriteSettings(kPlainSettings);
        ASSERT_TRUE(Start()) << c.name;
        Choose(c.selection);
        EXPECT_EQ(c.name, Entry(Selection()));
        ClickOk();
        ASSERT_TRUE(Ends()) << c.name;
        const std::string saved = Settings();
        EXPECT_EQ(c.stored, StoredValue(saved, "OMBRIX_Country")) << c.name;
        EXPECT_EQ("1", StoredValue(saved, "OMBRIX_Status")) << c.name;
        EXPECT_TRUE(IsStandardIdentifier(StoredValue(saved, "OMBRIX_UID"))) << StoredValue(saved, "OMBRIX_UID");
        // The rest of the file is as it was.
        EXPECT_NE(std::string::npos, saved.find(kPlainSettings.substr(kPlainSettings.find("Product"))));

        // The second run must turn the number back into an index: 237 selects entry 0 again, while
        // 236 and 1 select the entries of the same index.
        ASSERT_TRUE(Start()) << c.name;
        EXPECT_EQ(c.selection, Selection()) << c.name;
        EXPECT_TRUE(Ticked());
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(Ends());
    }
}

TEST_F(Ombrix, TheIdentifierIsMadeOnceAndKeptThroughLaterRuns)
{
    WriteSettings(kPlainSettings);
    ASSERT_TRUE(Start());
    Choose(5);
    ClickOk();
    ASSERT_TRUE(Ends());
    const std::string identifier = StoredValue(Settings(), "OMBRIX_UID");
    // Must hold before going on: with no identifier stored, the comparison at the end would match
    // one empty string with another.
    ASSERT_TRUE(IsStandardIdentifier(identifier)) << identifier;

    // Off, then on again with another country: the same identifier.
    ASSERT_TRUE(Start());
    // This run only switches reporting off, which must not remove the identifier.
    ClickEnable();
    ClickOk();
    ASSERT_TRUE(Ends());
    EXPECT_EQ("0", StoredValue(Settings(), "OMBRIX_Status"));
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Ticked());
    EXPECT_FALSE(CountryEnabled());
    // The box has to be ticked before OK, because saving with it cleared stores the status alone
    // and no country.
    ClickEnable();
    Choose(7);
    ClickOk();
    ASSERT_TRUE(Ends());
    EXPECT_EQ(identifier, StoredValue(Settings(), "OMBRIX_UID"));
    EXPECT_EQ("7", StoredValue(Settings(), "OMBRIX_Country"));
    EXPECT_EQ("1", StoredValue(Settings(), "OMBRIX_Status"));
}

TEST_F(Ombrix, ClearingTheBoxWritesOnlyTheStatusAndKeepsTheSelection)
{
    // There is no status key yet, and the keys have a space before the equals sign where the
    // program writes a tab. A line that was rewritten without need would therefore show in the
    // final comparison.
    const std::string before = Crlf({"[Settings]", "OMBRIX_Country = 12", "OMBRIX_UID = 6ba7b810-9dad-11d1-80b4-00c04fd430c8",
                                     "Product = Scratch"});
    WriteSettings(before);
    ASSERT_TRUE(Start());
    EXPECT_EQ(12, Selection());
    // Off, on and off again, with the selection staying at 12 throughout. The odd number of clicks
    // leaves the box cleared for OK.
    ClickEnable();
    EXPECT_FALSE(CountryEnabled());
    EXPECT_EQ(12, Selection());
    ClickEnable();
    EXPECT_TRUE(CountryEnabled());
    EXPECT_EQ(12, Selection());
    ClickEnable();
    ClickOk();
    ASSERT_TRUE(Ends());
    // The missing status key goes directly below the section line; the other lines keep their
    // order and their bytes.
    EXPECT_EQ(Crlf({"[Settings]", "OMBRIX_Status\t= 0", "OMBRIX_Country = 12",
                    "OMBRIX_UID = 6ba7b810-9dad-11d1-80b4-00c04fd430c8", "Product = Scratch"}),
              Settings());
}

TEST_F(Ombrix, StoredCountriesOutsideTheBoxShowNoSelection)
{
    // 238 is one past the largest valid number, 0 and -1 lie below the smallest, and "Spain" is no
    // number at all, since countries are stored by number and not by name.
    for (const char* stored : {"238", "-1", "0", "Spain"}) {
        WriteSettings("[Settings]\r\nOMBRIX_Country = " + std::string(stored) + "\r\n");
        ASSERT_TRUE(Start()) << stored;
        EXPECT_EQ(CB_ERR, Selection()) << stored;
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(Ends()) << stored;
    }
}

TEST_F(Ombrix, EscapeDoesNothingAndTheCloseRequestWritesNothing)
{
    // A status and a valid country are already stored, so writing either of the changes made below
    // would alter the file.
    const std::string before = Crlf({"[Settings]", "OMBRIX_Status = 1", "OMBRIX_Country = 3", "Other = kept"});
    WriteSettings(before);
    ASSERT_TRUE(Start());
    // The choice posted after Escape is made only once Escape has been handled.
    PostMessageA(Item(kEnable), WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(Item(kEnable), WM_KEYUP, VK_ESCAPE, 0);
    Choose(9);
    EXPECT_TRUE(program->Running());
    EXPECT_TRUE(IsWindowVisible(dialog));

    // Both the country and the tick now differ from the file, so the close request has something
    // to discard.
    ClickEnable();
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(Ends());
    // Compares the whole file, so even a changed space or an added key fails.
    EXPECT_EQ(before, Settings());
}

TEST_F(Ombrix, SavingKeepsWhatAnotherProgramWroteMeanwhile)
{
    WriteSettings(kPlainSettings);
    ASSERT_TRUE(Start());
    // The news popup and the console change the file while the dialog is open.
    const std::string changed = Crlf({"; Settings of the Haldrex console.", "[Settings]", "EnableNews\t= 0",
                                      "Product\t= \"Haldrex v4.1\"", "", "[LangSupport]",
                                      "IDS_QX_DESKTOP\t= \"Haldrex v4.1\""});
    // Written after the dialog has opened and before OK. Saving what was read at the start would
    // bring back v4.0 and lose EnableNews.
    WriteSettings(changed);
    Choose(100);
    ClickOk();
    ASSERT_TRUE(Ends());
    const std::string saved = Settings();
    EXPECT_EQ("0", StoredValue(saved, "EnableNews"));
    // One unbroken piece from Product to the end of the file's texts: the new keys must not land
    // inside it, nor may the blank line between the sections go.
    EXPECT_NE(std::string::npos, saved.find("Product\t= \"Haldrex v4.1\"\r\n\r\n[LangSupport]\r\n"
                                            "IDS_QX_DESKTOP\t= \"Haldrex v4.1\"\r\n"));
    EXPECT_EQ("100", StoredValue(saved, "OMBRIX_Country"));
}

TEST_F(Ombrix, TextsComeFromLangSupportOfTheSettingsFile)
{
    // The doubled backslash puts a backslash and an "n" into the file, which the dialog shows as a
    // line feed. Texts are given both with and without quotation marks, and the marks must not be
    // shown.
    WriteSettings(Crlf({"[Settings]", "[LangSupport]", "IDS_OMBRIX_ENABLE = \"Report the viruses found\"",
                        "IDS_OMBRIX_SELECT = \"Your country\"", "IDS_OMBRIX_EXPLAIN = \"First.\\nSecond.\"",
                        "IDS_OMBRIX_OTHER = \"(elsewhere)\"", "IDS_OK = Store",
                        "IDS_OMBRIX_ERROR = \"Choose a country first.\"", "IDS_OMBRIX_MSG_CAPTION = Attention"}));
    ASSERT_TRUE(Start());
    EXPECT_EQ("Report the viruses found", TextOf(Item(kEnable)));
    EXPECT_EQ("Your country", TextOf(Item(kSelectLabel)));
    EXPECT_EQ("First.\nSecond.", TextOf(Item(kExplain)));
    EXPECT_EQ("(elsewhere)", Entry(0));
    EXPECT_EQ("Store", TextOf(Item(IDOK)));
    ClickOk();
    HWND message = WaitForMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ("Choose a country first.", TextOf(GetDlgItem(message, kMessage)));
    EXPECT_EQ("Attention", TextOf(message));
    // IDS_OK labels the button of both dialogs.
    EXPECT_EQ("Store", TextOf(GetDlgItem(message, IDOK)));
    // Enter closes the message, and the settings dialog behind it is still there to be closed.
    PostMessageA(GetDlgItem(message, IDOK), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindow(message) || !IsWindowVisible(message); }));
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(Ends());
}

TEST_F(Ombrix, WithoutASettingsFileNothingIsWritten)
{
    // No settings are written first, so the folder has no tolvane.ini and the defaults must apply.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Ticked());
    EXPECT_EQ(CB_ERR, Selection());
    EXPECT_EQ("Enable Ombrix", TextOf(Item(kEnable)));
    ClickOk();
    HWND message = WaitForMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(kNoCountry, TextOf(GetDlgItem(message, kMessage)));
    PostMessageA(GetDlgItem(message, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindow(message) || !IsWindowVisible(message); }));
    Choose(4);
    ClickOk();
    ASSERT_TRUE(Ends());
    // Even OK with a country chosen must not create the file. These attributes are what the system
    // returns for a file that does not exist.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.File("tolvane.ini").c_str()));
}

// ombrix installs the skinning hook before its dialog runs: the country box
// wears the flat frame, and its drop-down button loses its dark outline while
// the box is disabled. The system's own box has a sunken edge instead.
TEST_F(Ombrix, TheCountryBoxIsSkinnedFlat)
{
    WriteSettings(kPlainSettings);
    ASSERT_NE(nullptr, Start());
    HWND box = Item(kCountry);
    RECT r = {};
    GetWindowRect(box, &r);
    // The edges are sampled at their middles, away from the corners where two edges meet.
    const int midX = (r.left + r.right) / 2;
    const int midY = (r.top + r.bottom) / 2;
    // The button's left edge: the rectangle 2 pixels in, a scroll arrow wide at the right.
    const int buttonLeft = r.right - 2 - GetSystemMetrics(SM_CXHSCROLL);
    const struct {
        const char* what;
        bool enabled;
        // The system colour expected on the button's left edge. For the disabled box it is the
        // button's own face colour, so no outline can be seen.
        int buttonOutline;
    } cases[] = {
        {"enabled", true, COLOR_BTNSHADOW},
        {"disabled", false, COLOR_BTNFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clicks only when the state differs: the dialog opens enabled, so the first case needs no
        // click and the second needs one.
        if (CountryEnabled() != c.enabled) ClickEnable();
        // The enabled state changes before the drawing is finished, so the picture is taken only
        // once the screen has settled.
        ASSERT_TRUE(ScreenImage::WaitUntilStill(r));
        const ScreenImage image(r);
        // From outside inwards: one dark line, then one light line, each checked at the top and at
        // the left.
        EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), image.At(midX, r.top));
        EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), image.At(r.left, midY));
        EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), image.At(midX, r.top + 1));
        EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), image.At(r.left + 1, midY));
        EXPECT_EQ(GetSysColor(c.buttonOutline), image.At(buttonLeft, midY));
        // One pixel inside the button the face colour begins in both states, which shows that the
        // outline is a single pixel wide.
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), image.At(buttonLeft + 1, midY));
    }
}

namespace {

// The background requests of one window's thread that its dialogs painted, as
// the paint probe records them there.
class PaintRecord {
public:
    // Keeps a reference to the folder, which must therefore outlive the record.
    PaintRecord(const ScratchFolder& folder, HWND window) : folder_(folder)
    {
        // Loaded once and shared by later records; it is not freed here.
        static HMODULE probe = LoadLibraryA((ScratchFolder::BuildFolder() + "paint_probe.dll").c_str());
        const auto hookProc = reinterpret_cast<HOOKPROC>(GetProcAddress(probe, "PaintProbeHook"));
        // Hooking a thread of another process needs the procedure in a DLL, which the system loads
        // into that process. Only the window's own thread is hooked. If the procedure is missing
        // or the hook is refused, hook_ stays null and Hooked tells the test.
        if (hookProc) hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, hookProc, probe,
                                                GetWindowThreadProcessId(window, nullptr));
    }
    ~PaintRecord()
    {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    PaintRecord(const PaintRecord&) = delete;
    PaintRecord& operator=(const PaintRecord&) = delete;

    bool Hooked() const { return hook_ != nullptr; }

    // How often the background under this window was painted.
    int Under(HWND control) const
    {
        // Report lines are matched by the control's screen rectangle, so a count is valid only
        // while the control stays where it is.
        RECT rect = {};
        GetWindowRect(control, &rect);
        char line[64];
        snprintf(line, sizeof line, "%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        // Read afresh on each call, so that polling sees lines added since.
        const std::string report = folder_.Read("paint-report.txt");
        int count = 0;
        for (size_t at = report.find(line); at != std::string::npos; at = report.find(line, at + 1)) {
            // The match must begin a line: "10 20 30 40" is also found within "110 20 30 40",
            // which belongs to another rectangle.
            if (at == 0 || report[at - 1] == '\n') ++count;
        }
        return count;
    }

    // Waits until the background under the control was painted again.
    bool PaintedAgain(HWND control, int before) const
    {
        // The caller takes the earlier count before it causes the repaint; taken afterwards, it
        // could already include it and the wait would fail.
        return WindowProbe::WaitUntil([&] { return Under(control) > before; }, 3000);
    }

private:
    const ScratchFolder& folder_;
    HHOOK hook_ = nullptr;
};

}  // namespace

// The OK buttons of both dialogs have two icon states (the same icon twice), so
// the background under them is painted again when the mouse comes and goes and
// when they lose the focus; with one icon only their icon and text would be.
TEST_F(Ombrix, OkButtonsRepaintTheirBackgroundOnHoverLeaveAndFocus)
{
    WriteSettings(kPlainSettings);
    // Parked before the program starts, so that the first move onto the button is a real arrival.
    MouseInput::MoveTo(MouseInput::ParkingPoint());
    ASSERT_NE(nullptr, Start());
    PaintRecord painted(folder, dialog);
    ASSERT_TRUE(painted.Hooked());
    const HWND ok = Item(IDOK);

    const auto hoverAndLeave = [&](HWND button) {
        // Counts only ever serve as a starting point for comparison, so paintings made before the
        // hook was set do not matter.
        const int before = painted.Under(button);
        RECT rect = {};
        GetWindowRect(button, &rect);
        MouseInput::MoveTo(MouseInput::Centre(rect));
        EXPECT_TRUE(painted.PaintedAgain(button, before)) << "hover";
        const int hovered = painted.Under(button);
        MouseInput::MoveTo(MouseInput::ParkingPoint());
        EXPECT_TRUE(painted.PaintedAgain(button, hovered)) << "leave";
    };
    hoverAndLeave(ok);

    // With the focus and the mouse on it, every drawing paints the background.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok), TRUE);
    // GetFocus answers only for the calling thread, so the button itself is asked whether it has
    // the focus.
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return (SendMessageA(ok, BM_GETSTATE, 0, 0) & BST_FOCUS) != 0; }));
    RECT okRect = {};
    GetWindowRect(ok, &okRect);
    const int before = painted.Under(ok);
    MouseInput::MoveTo(MouseInput::Centre(okRect));
    ASSERT_TRUE(painted.PaintedAgain(ok, before));
    // Lets the repaints caused by the hover run out, so that a late one is not taken for the
    // redraw requested next.
    Sleep(300);
    const int focused = painted.Under(ok);
    // FALSE asks for no erasing, so the background painting that is counted has to come from the
    // button's own drawing.
    InvalidateRect(ok, nullptr, FALSE);
    EXPECT_TRUE(painted.PaintedAgain(ok, focused)) << "focus";
    // Moves the mouse away before the message opens, so that it does not already lie on that
    // dialog's button.
    MouseInput::MoveTo(MouseInput::ParkingPoint());

    // The message: OK with reporting on and no country.
    ClickOk();
    const HWND message = WaitForMessage();
    ASSERT_NE(nullptr, message);
    // The button's rectangle is used next, both to aim the mouse and to find its lines in the
    // report.
    WindowProbe::WaitUntil([&] { return IsWindowVisible(GetDlgItem(message, IDOK)) != FALSE; });
    hoverAndLeave(GetDlgItem(message, IDOK));
}
