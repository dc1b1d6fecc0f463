// The framework's window, dialog, message-map and string machinery, on the real platform.
#include <gtest/gtest.h>
#include <CDataExchange.h>
#include <CDialog.h>
#include <CString.h>
#include <CStringArray.h>
#include <CWinApp.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs the framework against real windows: a test gives ProbeDialog a script, OnInitDialog runs it
// once the controls are attached, and the test checks what the handlers recorded after DoModal
// returns. A script has to end its dialog, directly, through a posted command or from the timer,
// since DoModal blocks until then. BaseProbe and ProbeDialog each bring a message map, so lookup
// order and fallback can be seen in the shared log. The tests after the dialog ones need no
// window; they cover registry profile data, strings and string arrays.
const UINT IDD_PROBE = 100;
const UINT IDC_LABEL = 101;
const UINT IDC_OWNERDRAW = 102;
const UINT IDC_EDIT = 103;
const UINT kProbeMessage = WM_APP + 5;
// The system picks this number at run time, so the message map stores the variable's address and
// not a constant.
const UINT kRegisteredProbe = RegisterWindowMessageA("FrameworkTestsProbe");

// A label that answers the WM_CTLCOLORSTATIC its dialog reflects to it.
class ReflectingLabel : public CWnd {
public:
    int colorRequests = 0;
    // A stock object, so nobody has to delete it; the test recognises it when it comes back as the
    // dialog's answer.
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));

protected:
    LRESULT OnCtlColor(WPARAM, LPARAM)
    {
        ++colorRequests;
        return reinterpret_cast<LRESULT>(brush);
    }
    const MessageMap* GetMessageMap() const override { return &messageMap; }
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
};
const MessageEntry ReflectingLabel::messageEntries[] = {
    OnReflected(WM_CTLCOLORSTATIC, WM_CTLCOLORSTATIC, &ReflectingLabel::OnCtlColor),
};
const MessageMap ReflectingLabel::messageMap = MakeMessageMap(&CWnd::messageMap, ReflectingLabel::messageEntries);

// An owner-drawn button that counts the WM_DRAWITEM reflected to it.
class DrawnButton : public CWnd {
public:
    int draws = 0;
    // Returning TRUE marks the notification as handled, and the value in result becomes the answer
    // to the message. Nothing is painted here, and other messages keep the CWnd handling.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
        ++draws;
        *result = TRUE;
        return TRUE;
    }
};

// An edit control that swallows the Escape key before the dialog sees it.
class EscapeEatingEdit : public CWnd {
public:
    int escapes = 0;
    bool subclassedWithHandle = false;
    // TRUE ends the handling of the message here, so the dialog manager never gets the Escape it
    // would turn into IDCANCEL. FALSE lets other messages go on as usual.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            ++escapes;
            return TRUE;
        }
        return FALSE;
    }

protected:
    // Stays false both when the hook is not called and when it runs before the handle is set.
    void PreSubclassWindow() override { subclassedWithHandle = m_hWnd != nullptr; }
};

// The base half of the map chain. Its command range 500 to 510 deliberately includes 505, which
// the derived dialog claims for itself.
class BaseProbe : public CDialog {
public:
    BaseProbe() : CDialog(IDD_PROBE) {}
    std::vector<CString> log;

protected:
    LRESULT OnProbe(WPARAM, LPARAM) { log.push_back("base probe"); return 1; }
    LRESULT OnRange(WPARAM wParam, LPARAM) { log.push_back("base range"); return 0; }
    const MessageMap* GetMessageMap() const override { return &messageMap; }
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
};
const MessageEntry BaseProbe::messageEntries[] = {
    OnMessage(kProbeMessage, &BaseProbe::OnProbe),
    OnCommandRange(500, 510, &BaseProbe::OnRange),
};
const MessageMap BaseProbe::messageMap = MakeMessageMap(&CDialog::messageMap, BaseProbe::messageEntries);

// A scripted dialog: OnInitDialog runs the test's script with the window up.
class ProbeDialog : public BaseProbe {
public:
    std::function<void(ProbeDialog&)> onInit;
    std::function<void(ProbeDialog&)> onTimer;
    ReflectingLabel label;
    DrawnButton drawn;
    EscapeEatingEdit edit;
    int initResult = TRUE;
    bool lastRegisteredWasPosted = false;
    int registeredCalls = 0;

    // The base call comes first because it attaches the controls the script uses. The return value
    // is the test's choice, and an empty script is skipped.
    BOOL OnInitDialog() override
    {
        BaseProbe::OnInitDialog();
        if (onInit) onInit(*this);
        return initResult;
    }

protected:
    // Ties the three members to the controls with these IDs, so the dialog template must contain
    // all of them.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_LABEL, label);
        DDX_Control(dx, IDC_OWNERDRAW, drawn);
        DDX_Control(dx, IDC_EDIT, edit);
    }
    LRESULT OnDerivedRange(WPARAM, LPARAM) { log.push_back("derived range"); return 0; }
    // The posted state belongs to the message being handled, so it is read here and kept for the
    // test to look at later.
    LRESULT OnRegistered(WPARAM, LPARAM)
    {
        ++registeredCalls;
        lastRegisteredWasPosted = CurrentMessageWasPosted();
        return 77;
    }
    LRESULT OnTimer(WPARAM, LPARAM)
    {
        // Stopped before the script runs: the script may open a message box or another dialog,
        // whose loop would deliver the next tick and enter the script again.
        KillTimer(1);
        if (onTimer) onTimer(*this);
        return 0;
    }
    const MessageMap* GetMessageMap() const override { return &messageMap; }
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
};
const MessageEntry ProbeDialog::messageEntries[] = {
    OnCommandRange(505, 505, &ProbeDialog::OnDerivedRange),
    ::OnRegistered(&kRegisteredProbe, &ProbeDialog::OnRegistered),
    OnMessage(WM_TIMER, &ProbeDialog::OnTimer),
};
const MessageMap ProbeDialog::messageMap = MakeMessageMap(&BaseProbe::messageMap, ProbeDialog::messageEntries);

}  // namespace

TEST(Dialog, ModalResultComesFromEndDialog)
{
    ProbeDialog dialog;
    // Posted rather than sent, so the command is handled by the modal loop after OnInitDialog has
    // returned.
    dialog.onInit = [](ProbeDialog& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)); };
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(nullptr, dialog.m_hWnd);

    ProbeDialog closed;
    closed.onInit = [](ProbeDialog& d) { d.PostMessage(WM_CLOSE); };
    EXPECT_EQ(IDCANCEL, closed.DoModal());

    ProbeDialog early;
    // Ends the dialog while it is still initialising; the result 42 must survive although the loop
    // has had nothing to do.
    early.onInit = [](ProbeDialog& d) { d.EndDialog(42); };
    early.initResult = FALSE;
    EXPECT_EQ(42, early.DoModal());
}

TEST(Dialog, MessageMapsWalkFromDerivedToBase)
{
    ProbeDialog dialog;
    LRESULT probeAnswer = 0;
    LRESULT registeredAnswer = 0;
    dialog.onInit = [&](ProbeDialog& d) {
        probeAnswer = d.SendMessage(kProbeMessage);
        d.SendMessage(WM_COMMAND, 505);  // the derived entry hides the base range
        // 506 lies outside the derived 505 to 505 entry, so the search goes on to the base map and
        // its 500 to 510 range.
        d.SendMessage(WM_COMMAND, 506);
        registeredAnswer = d.SendMessage(kRegisteredProbe);
        d.EndDialog(1);
    };
    dialog.DoModal();
    EXPECT_EQ(1, probeAnswer);
    EXPECT_EQ(77, registeredAnswer);
    // Exactly three lines: if 505 ran both handlers there would be a fourth. The assertion also
    // guards the indexing below.
    ASSERT_EQ(3u, dialog.log.size());
    EXPECT_EQ(CString("base probe"), dialog.log[0]);
    EXPECT_EQ(CString("derived range"), dialog.log[1]);
    EXPECT_EQ(CString("base range"), dialog.log[2]);
}

TEST(Dialog, ControlsAreSubclassedAndGetReflectedMessages)
{
    ProbeDialog dialog;
    LRESULT brush = 0;
    dialog.onInit = [&](ProbeDialog& d) {
        HDC dc = GetDC(d.label.m_hWnd);
        // Sent to the dialog, as a static control does for itself. Getting the label's brush back
        // shows that the message was reflected and that the label's answer was returned.
        brush = d.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(d.label.m_hWnd));
        ReleaseDC(d.label.m_hWnd, dc);
        // Drawing waits for the timer, which is delivered only once a message loop runs.
        d.SetTimer(1, 10);
    };
    dialog.onTimer = [](ProbeDialog& d) {
        d.drawn.Invalidate();
        // Paints at once instead of waiting for a later WM_PAINT, so the draw is counted before
        // the dialog ends.
        d.drawn.UpdateWindow();
        d.EndDialog(1);
    };
    dialog.DoModal();
    EXPECT_TRUE(dialog.edit.subclassedWithHandle);
    // A lower bound, because the system may also ask for the colour whenever the label is painted.
    EXPECT_GE(dialog.label.colorRequests, 1);
    EXPECT_EQ(reinterpret_cast<LRESULT>(dialog.label.brush), brush);
    EXPECT_GE(dialog.drawn.draws, 1);
    EXPECT_EQ(nullptr, dialog.label.m_hWnd) << "controls are detached when their windows go";
}

TEST(Dialog, PreTranslateMessageSeesKeysBeforeTheDialogManager)
{
    ProbeDialog dialog;
    dialog.onInit = [](ProbeDialog& d) {
        d.edit.SetFocus();
        d.edit.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);  // would otherwise cancel the dialog
        d.edit.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        d.PostMessage(WM_COMMAND, 506);
        // Posted last and therefore handled last: had one of the Escape keys reached the dialog
        // manager, the result would be IDCANCEL and not IDOK.
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(2, dialog.edit.escapes);
}

TEST(Dialog, PostedAndSentMessagesAreTold)
{
    ProbeDialog dialog;
    // Starts at the value the test rejects, so a script that never ran cannot pass.
    bool sentSeenAsPosted = true;
    dialog.onInit = [&](ProbeDialog& d) {
        d.SendMessage(kRegisteredProbe);
        sentSeenAsPosted = d.lastRegisteredWasPosted;
        d.PostMessage(kRegisteredProbe);
        // Timer messages are produced only when no posted message is waiting, so the posted probe
        // is handled before the dialog ends.
        d.SetTimer(1, 10);
    };
    dialog.onTimer = [](ProbeDialog& d) { d.EndDialog(1); };
    dialog.DoModal();
    EXPECT_FALSE(sentSeenAsPosted);
    EXPECT_EQ(2, dialog.registeredCalls);
    EXPECT_TRUE(dialog.lastRegisteredWasPosted);
}

// A system modal loop (here a message box's) dispatches what is posted to the
// dialog without our loop; the message still counts as posted.
VOID CALLBACK ConfirmProbeBox(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer without a window is identified by the id the system gave it, which arrives here.
    // Killing it makes the callback run once.
    KillTimer(nullptr, id);
    // "#32770" is the window class of system dialogs. The caption must match the one given to
    // MessageBoxA, and the IDOK command closes the box like a click.
    PostMessageA(FindWindowA("#32770", "Posted message probe"), WM_COMMAND, IDOK, 0);
}

TEST(Dialog, MessagesPostedDuringASystemModalLoopAreTold)
{
    ProbeDialog dialog;
    bool seenAsPosted = false;
    int callsInTheLoop = 0;
    dialog.onInit = [&](ProbeDialog& d) { d.SetTimer(1, 50); };
    dialog.onTimer = [&](ProbeDialog& d) {
        // Armed before the box opens, because MessageBoxA blocks; the box's own loop then runs the
        // callback.
        SetTimer(nullptr, 0, 200, ConfirmProbeBox);
        d.PostMessage(kRegisteredProbe);
        MessageBoxA(d.m_hWnd, "probe", "Posted message probe", MB_OK);
        // Read as soon as the box closes, before the framework's loop can run again, so a count of
        // 1 means the box's loop delivered the message.
        seenAsPosted = d.lastRegisteredWasPosted;
        callsInTheLoop = d.registeredCalls;
        d.EndDialog(1);
    };
    dialog.DoModal();
    EXPECT_EQ(1, callsInTheLoop);
    EXPECT_TRUE(seenAsPosted);
}

TEST(Dialog, NestedModalRunsReturnToTheOuterLoop)
{
    ProbeDialog outer;
    INT_PTR innerResult = 0;
    outer.onInit = [](ProbeDialog& d) { d.SetTimer(1, 10); };
    outer.onTimer = [&](ProbeDialog& d) {
        ProbeDialog inner;
        inner.onInit = [](ProbeDialog& i) { i.PostMessage(WM_COMMAND, IDCANCEL); };
        innerResult = inner.DoModal();
        // The outer dialog can only return IDOK if its loop is still running after the inner one
        // has ended.
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(IDOK, outer.DoModal());
    EXPECT_EQ(IDCANCEL, innerResult);
}

namespace {

// A window that records the creation messages it gets through its message map
// and, when asked, creates a child window object of its own in its WM_CREATE.
class CreationProbe : public CWnd {
public:
    std::vector<UINT> seen;
    HWND handleAtFirstMessage = nullptr;
    bool refuseNcCreate = false;
    const char* childClass = nullptr;
    bool makeChild = false;
    std::unique_ptr<CreationProbe> child;

protected:
    LRESULT Record(WPARAM, LPARAM)
    {
        if (seen.empty()) handleAtFirstMessage = m_hWnd;
        seen.push_back(CurrentMessage().message);
        if (CurrentMessage().message == WM_NCCREATE && refuseNcCreate) return FALSE;
        if (CurrentMessage().message == WM_CREATE && makeChild) {
            child.reset(new CreationProbe);
            child->CreateEx(0, childClass, "child", WS_CHILD, 0, 0, 20, 20, m_hWnd, nullptr);
        }
        return Default();
    }
    const MessageMap* GetMessageMap() const override { return &messageMap; }
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
};
const MessageEntry CreationProbe::messageEntries[] = {
    OnMessage(WM_GETMINMAXINFO, &CreationProbe::Record),
    OnMessage(WM_NCCREATE, &CreationProbe::Record),
    OnMessage(WM_CREATE, &CreationProbe::Record),
};
const MessageMap CreationProbe::messageMap = MakeMessageMap(&CWnd::messageMap, CreationProbe::messageEntries);

bool Saw(const CreationProbe& probe, UINT message)
{
    return std::find(probe.seen.begin(), probe.seen.end(), message) != probe.seen.end();
}

// A dialog that records the creation messages of its own window.
class CreationProbeDialog : public ProbeDialog {
public:
    std::vector<UINT> seen;

protected:
    LRESULT Record(WPARAM, LPARAM)
    {
        seen.push_back(CurrentMessage().message);
        return Default();
    }
    const MessageMap* GetMessageMap() const override { return &messageMap; }
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
};
const MessageEntry CreationProbeDialog::messageEntries[] = {
    OnMessage(WM_NCCREATE, &CreationProbeDialog::Record),
    OnMessage(WM_CREATE, &CreationProbeDialog::Record),
};
const MessageMap CreationProbeDialog::messageMap =
    MakeMessageMap(&ProbeDialog::messageMap, CreationProbeDialog::messageEntries);

}  // namespace

// The framework's own class meets its object without a hook, other classes
// through one; either way the object has every message of the creation.
TEST(Window, CreatedWindowsGetEveryCreationMessage)
{
    const struct {
        const char* windowClass;
        DWORD style;
        bool minMaxFirst;
    } cases[] = {
        {nullptr, WS_POPUP, false},
        {nullptr, WS_OVERLAPPEDWINDOW, true},
        {"STATIC", WS_POPUP, false},
        {"BUTTON", WS_OVERLAPPEDWINDOW, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowClass ? c.windowClass : "framework class");
        CreationProbe probe;
        ASSERT_TRUE(probe.CreateEx(0, c.windowClass, "probe", c.style, 0, 0, 50, 50, nullptr, nullptr));
        EXPECT_EQ(probe.m_hWnd, probe.handleAtFirstMessage);
        EXPECT_EQ(&probe, CWnd::FromHandlePermanent(probe.m_hWnd));
        ASSERT_FALSE(probe.seen.empty());
        EXPECT_EQ(c.minMaxFirst ? UINT(WM_GETMINMAXINFO) : UINT(WM_NCCREATE), probe.seen.front());
        EXPECT_TRUE(Saw(probe, WM_NCCREATE));
        EXPECT_TRUE(Saw(probe, WM_CREATE));
        probe.DestroyWindow();
        EXPECT_EQ(nullptr, probe.m_hWnd);
    }
}

TEST(Window, WindowsCreatedWhileCreatingGetTheirOwnObjects)
{
    for (const char* childClass : {static_cast<const char*>(nullptr), "STATIC"}) {
        SCOPED_TRACE(childClass ? childClass : "framework class");
        for (const char* parentClass : {static_cast<const char*>(nullptr), "STATIC"}) {
            CreationProbe parent;
            parent.makeChild = true;
            parent.childClass = childClass;
            ASSERT_TRUE(parent.CreateEx(0, parentClass, "parent", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
            ASSERT_TRUE(parent.child);
            ASSERT_NE(nullptr, parent.child->m_hWnd);
            EXPECT_EQ(parent.m_hWnd, GetParent(parent.child->m_hWnd));
            EXPECT_TRUE(Saw(*parent.child, WM_NCCREATE));
            EXPECT_TRUE(Saw(*parent.child, WM_CREATE));
            EXPECT_EQ(parent.child.get(), CWnd::FromHandlePermanent(parent.child->m_hWnd));
            EXPECT_EQ(&parent, CWnd::FromHandlePermanent(parent.m_hWnd));
            parent.DestroyWindow();
        }
    }
}

// A creation that fails leaves nothing waiting: the next window made on the
// thread, by anyone, is not taken for the failed one's.
TEST(Window, FailedCreationLeavesLaterWindowsAlone)
{
    for (const char* windowClass : {static_cast<const char*>(nullptr), "STATIC", "NoSuchClassHere"}) {
        SCOPED_TRACE(windowClass ? windowClass : "framework class");
        CreationProbe refused;
        refused.refuseNcCreate = true;
        EXPECT_FALSE(refused.CreateEx(0, windowClass, "refused", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        EXPECT_EQ(nullptr, refused.m_hWnd);
        // Taken for the refused one's, a later window would be made all the same now.
        refused.refuseNcCreate = false;
        for (const char* laterClass : {"STATIC", "HaldrexFrameworkWindow"}) {
            HWND later = CreateWindowExA(0, laterClass, "later", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                         GetModuleHandleA(nullptr), nullptr);
            ASSERT_NE(nullptr, later) << laterClass;
            EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(later)) << laterClass;
            DestroyWindow(later);
        }
        EXPECT_EQ(nullptr, refused.m_hWnd);
    }
}

TEST(Dialog, DialogObjectGetsItsWindowsCreationMessages)
{
    CreationProbeDialog dialog;
    HWND labelAttached = nullptr;
    dialog.onInit = [&](ProbeDialog& d) {
        labelAttached = d.label.m_hWnd;
        d.EndDialog(1);
    };
    EXPECT_EQ(1, dialog.DoModal());
    ASSERT_EQ(2u, dialog.seen.size());
    EXPECT_EQ(UINT(WM_NCCREATE), dialog.seen[0]);
    EXPECT_EQ(UINT(WM_CREATE), dialog.seen[1]);
    EXPECT_NE(nullptr, labelAttached);
}

TEST(WinApp, ProfileBinaryRoundTripsUnderTheRegistryKey)
{
    CWinApp app;
    app.m_pszAppName = "framework_tests";
    app.SetRegistryKey("HaldrexTests\\Framework");
    // The zero in the middle and the 250 would expose a store that treats the bytes as text.
    const BYTE written[5] = {1, 2, 0, 250, 9};
    ASSERT_TRUE(app.WriteProfileBinary("", "Blob", written, sizeof(written)));

    BYTE* read = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary("", "Blob", &read, &size));
    EXPECT_EQ(sizeof(written), size);
    EXPECT_EQ(0, memcmp(written, read, size));
    FreeProfileBinary(read);

    // Both variables still hold values from the successful read, so the checks below show that a
    // failed read resets them.
    EXPECT_FALSE(app.GetProfileBinary("", "Missing", &read, &size));
    EXPECT_EQ(nullptr, read);
    EXPECT_EQ(0u, size);

    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\HaldrexTests\\Framework\\framework_tests",
                                           0, KEY_READ, &key));
    RegCloseKey(key);
    // Deepest key first, since RegDeleteKeyA refuses a key that still has subkeys.
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\HaldrexTests\\Framework\\framework_tests");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\HaldrexTests\\Framework");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\HaldrexTests");
}

TEST(String, FormatsLoadsAndSlices)
{
    CString text;
    text.Format("%s=%d%%", "size", 250);
    EXPECT_EQ(CString("size=250%"), text);

    CString longText;
    // The star takes the width from the arguments: 7 is padded with zeros to 5000 characters, so
    // formatting must cope with long results.
    longText.Format("%0*d", 5000, 7);
    EXPECT_EQ(5000, longText.GetLength());

    CString loaded;
    // Strings 7 and 8 must exist in the test program's string table, and 9999 must not.
    EXPECT_TRUE(loaded.LoadString(7));
    EXPECT_EQ(CString("plain text"), loaded);
    EXPECT_TRUE(loaded.LoadString(8));
    EXPECT_EQ(CString("back\\nslash kept"), loaded);
    EXPECT_FALSE(loaded.LoadString(9999));

    CString path("C:\\Dir\\File.Name.zelpnd");
    EXPECT_EQ(CString("C:\\Dir\\File.Name"), path.Left(path.ReverseFind('.')));
    // The + 1 skips the backslash itself; without any backslash, -1 + 1 would give 0 and so the
    // whole string.
    EXPECT_EQ(CString("File.Name.zelpnd"), path.Mid(path.ReverseFind('\\') + 1));
    EXPECT_EQ(CString(""), path.Mid(100));
    EXPECT_EQ(CString("zelpnd"), path.Right(6));
    path.MakeLower();
    EXPECT_EQ(CString("c:\\dir\\file.name.zelpnd"), path);
    EXPECT_EQ(-1, path.Find("voraza.exe"));
    EXPECT_EQ(0, CString("ABC").CompareNoCase("abc"));

    char* buffer = text.GetBuffer(64);
    strcpy(buffer, "short");
    // Takes the length from the terminator strcpy wrote, since writing through the raw buffer does
    // not update it.
    text.ReleaseBuffer();
    EXPECT_EQ(5, text.GetLength());
}

TEST(StringArray, InsertsAtTheFrontAndRemoves)
{
    CStringArray list;
    list.InsertAt(0, "a");
    list.InsertAt(0, "b");
    list.Add("c");
    ASSERT_EQ(3, list.GetSize());
    EXPECT_EQ(CString("b"), list[0]);
    EXPECT_EQ(CString("c"), list.GetAt(2));
    list.RemoveAt(0);
    EXPECT_EQ(CString("a"), list[0]);
    // Two elements are left, so index 7 is past the end and reads as an empty string.
    EXPECT_EQ(CString(""), list.GetAt(7));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}
