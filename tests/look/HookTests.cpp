// The control-skinning hook on the page of standard controls, in this test's
// own thread: which controls it frames, the frames' pixels (against twins of
// the same controls in a window the hook never sees), the messages skinned
// controls get, hover over toolbar buttons, and that subclasses, contexts and
// records go away again.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "CControlSkinHook.h"
#include "CSkinnedControl.h"
#include "ControlsPage.h"
#include "MouseInput.h"
#include "ScreenImage.h"
#include "SkinWindowDC.h"
#include "WindowProbe.h"
#include "resource.h"

namespace {

// Generous: the machines are shared, and the hover timer ticks every 100 ms.
const DWORD kHoverWait = 5000;

COLORREF Sys(int index) { return GetSysColor(index); }

// Range and page stay zero. A query with SIF_ALL fills them in, and a change with SIF_POS reads
// nPos alone.
SCROLLINFO Info(UINT mask, int position = 0)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    info.nPos = position;
    return info;
}

RECT ScreenRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// Empties this thread's queue and returns without waiting for more. The page lives on this thread,
// so its posted messages, timer ticks and ordinary paints arrive only while the test fetches
// messages.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps until two pictures of the area in a row are equal.
void Settle(const RECT& area)
{
    // Paints that are already due go first, so that the first picture does not show a page still
    // waiting to be drawn.
    Pump();
    ScreenImage previous(area);
    WindowProbe::WaitUntil([&] {
        Sleep(60);
        ScreenImage current(area);
        const bool same = current.SameAs(previous);
        // Each picture is compared with the one just before it, not with the first. An area that
        // changes and then stays still therefore settles too.
        previous = std::move(current);
        return same;
    });
}

// Pixels of the two outermost rings of a window, read from the screen, by
// position from the window's top-left corner.
std::vector<COLORREF> Rings(HWND window)
{
    const RECT r = ScreenRect(window);
    ScreenImage image(r);
    std::vector<COLORREF> pixels;
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // Corners are taken twice, once with the rows and once with the columns, which does not matter
    // as long as both windows are read the same way. A window of 100 x 20 gives 240 values for the
    // outer ring and 232 for the inner one. Windows of different sizes never compare equal.
    for (int ring = 0; ring < 2; ++ring) {
        for (int x = ring; x < w - ring; ++x) {
            pixels.push_back(image.At(r.left + x, r.top + ring));
            pixels.push_back(image.At(r.left + x, r.bottom - 1 - ring));
        }
        for (int y = ring; y < h - ring; ++y) {
            pixels.push_back(image.At(r.left + ring, r.top + y));
            pixels.push_back(image.At(r.right - 1 - ring, r.top + y));
        }
    }
    return pixels;
}

// A plain top-level window, not a dialog, so the hook never skins what is in
// it: twins of page controls show how the system draws them.
class TwinWindow {
public:
    TwinWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "HookTestsTwins";
        // The class stays registered after the first window. Later registrations fail, and
        // CreateWindowExA finds the class that is there.
        RegisterClassA(&wc);
        // Visible from the start, because the comparisons read pixels from the screen.
        window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 800, 80, 400, 300, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    }
    // The twins are child windows, so they are destroyed along with it.
    ~TwinWindow() { DestroyWindow(window_); }
    TwinWindow(const TwinWindow&) = delete;
    TwinWindow& operator=(const TwinWindow&) = delete;

    // A control of the same class, styles, size, text and font at (10, y).
    HWND Copy(HWND original, int y)
    {
        char className[64] = "";
        GetClassNameA(original, className, sizeof(className));
        char text[256] = "";
        GetWindowTextA(original, text, sizeof(text));
        const RECT r = ScreenRect(original);
        // The copied style brings WS_CHILD and WS_VISIBLE over from the original, so the twin
        // shows at once inside this window. List items and scroll ranges are not copied; a test
        // that depends on them sets them on the twin itself.
        HWND twin = CreateWindowExA(static_cast<DWORD>(GetWindowLongA(original, GWL_EXSTYLE)), className, text,
                                    static_cast<DWORD>(GetWindowLongA(original, GWL_STYLE)), 10, y,
                                    r.right - r.left, r.bottom - r.top, window_, nullptr, GetModuleHandleA(nullptr),
                                    nullptr);
        // A new control draws with the system font until it is given another, so the text would
        // differ from the original's.
        SendMessageA(twin, WM_SETFONT, SendMessageA(original, WM_GETFONT, 0, 0), TRUE);
        return twin;
    }
    HWND Window() const { return window_; }

private:
    HWND window_ = nullptr;
};

// Records the messages that reach a window's own procedure. Installed under
// the skinning subclass, so it sees what the skinned control passes on and sends.
class Recorder {
public:
    // The parameters are stored as plain values. Where lParam is a pointer, what it pointed to may
    // have changed or gone by the time a test looks.
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    explicit Recorder(HWND window) : window_(window)
    {
        // Entered before the procedure is exchanged, because Procedure uses the entry without
        // checking that there is one.
        Recorders()[window] = this;
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedure)));
    }
    ~Recorder()
    {
        // This puts back the procedure found at construction, whatever is installed by now. A skin
        // added on top of the recorder must therefore be removed before the recorder goes. The
        // check covers a window that was destroyed earlier.
        if (IsWindow(window_)) SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        Recorders().erase(window_);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void Clear() { messages_.clear(); }
    // The recorded messages that are among the given ones, in order.
    std::vector<UINT> Only(std::initializer_list<UINT> wanted) const
    {
        std::vector<UINT> found;
        for (const Message& m : messages_) {
            for (UINT w : wanted) {
                if (m.message == w) found.push_back(m.message);
            }
        }
        return found;
    }
    const std::vector<Message>& All() const { return messages_; }

private:
    // A window procedure gets no pointer to its object, so all recorders share this map from
    // window to recorder. It has room for one recorder per window.
    static std::map<HWND, Recorder*>& Recorders()
    {
        static std::map<HWND, Recorder*> recorders;
        return recorders;
    }
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Recorder* self = Recorders()[window];
        // Stored before the message is passed on, so that messages the control sends to itself
        // while handling this one come after it in the list.
        self->messages_.push_back(Message{message, wParam, lParam});
        // CallWindowProcA and not a direct call, since the value Windows returned for the old
        // procedure may be a handle instead of an address.
        return CallWindowProcA(self->previous_, window, message, wParam, lParam);
    }

    HWND window_;
    WNDPROC previous_ = nullptr;
    std::vector<Message> messages_;
};

// The expected colours of a double frame along the middle of each side.
struct DoubleFrameColors {
    // Indexes for GetSysColor. `a` is the top and left of the outer ring and `b` its bottom and
    // right; `c` and `d` are the same sides of the inner ring.
    int a, b, c, d;
};

void ExpectDoubleFrame(const RECT& screen, const DoubleFrameColors& colors, const char* what)
{
    // One picture serves all eight points, so they show the same moment. The right and bottom of a
    // RECT lie just outside it: with right at 180, the outer line is column 179 and the inner one
    // column 178. Each side has its own expectation, so a failure names the line that is wrong.
    ScreenImage image(screen);
    const int midX = (screen.left + screen.right) / 2;
    const int midY = (screen.top + screen.bottom) / 2;
    EXPECT_EQ(Sys(colors.a), image.At(midX, screen.top)) << what << ": outer top";
    EXPECT_EQ(Sys(colors.a), image.At(screen.left, midY)) << what << ": outer left";
    EXPECT_EQ(Sys(colors.b), image.At(midX, screen.bottom - 1)) << what << ": outer bottom";
    EXPECT_EQ(Sys(colors.b), image.At(screen.right - 1, midY)) << what << ": outer right";
    EXPECT_EQ(Sys(colors.c), image.At(midX, screen.top + 1)) << what << ": inner top";
    EXPECT_EQ(Sys(colors.c), image.At(screen.left + 1, midY)) << what << ": inner left";
    EXPECT_EQ(Sys(colors.d), image.At(midX, screen.bottom - 2)) << what << ": inner bottom";
    EXPECT_EQ(Sys(colors.d), image.At(screen.right - 2, midY)) << what << ": inner right";
}

// Checks the same eight points as ExpectDoubleFrame but only answers yes or no. Waiting loops can
// ask again and again without recording a failure while the frame is still changing.
bool HasDoubleFrame(const RECT& screen, const DoubleFrameColors& colors)
{
    ScreenImage image(screen);
    const int midX = (screen.left + screen.right) / 2;
    const int midY = (screen.top + screen.bottom) / 2;
    return image.At(midX, screen.top) == Sys(colors.a) && image.At(screen.left, midY) == Sys(colors.a) &&
           image.At(midX, screen.bottom - 1) == Sys(colors.b) && image.At(screen.right - 1, midY) == Sys(colors.b) &&
           image.At(midX, screen.top + 1) == Sys(colors.c) && image.At(screen.left + 1, midY) == Sys(colors.c) &&
           image.At(midX, screen.bottom - 2) == Sys(colors.d) && image.At(screen.right - 2, midY) == Sys(colors.d);
}

// Dark outside and light inside on all four sides, so the field looks neither raised nor sunken.
const DoubleFrameColors kFlatField = {COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT};
const DoubleFrameColors kArrowBox = {COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE};
// Raised: light at the top and left, shadow at the bottom and right. The inner ring has the face
// colour at rest, so the edge looks one pixel thick; the hot button has a darker outer shadow and
// a second ring that shows.
const DoubleFrameColors kButtonAtRest = {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE};
const DoubleFrameColors kButtonHot = {COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW};
// Sunken: the outer colours are those of the unchecked button with the sides exchanged, at rest as
// well as hot.
const DoubleFrameColors kCheckedAtRest = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE};
const DoubleFrameColors kCheckedHot = {COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNSHADOW};

// Gives each test a freshly created page with the hook installed, and checks after each one that
// nothing of the skinning is left. The counters cover the whole process, so a control or context
// left over by one test would also upset the next.
class HookPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the page is created, so that the hook is there when the dialog starts.
        // It is repeated for each test because one of them removes the hook altogether.
        CControlSkinHook::Install();
        // The pointer is moved away first; a control that happened to lie under it could otherwise
        // be drawn hot in the first picture.
        MouseInput::MoveTo(MouseInput::ParkingPoint());
        page_ = ControlsPage::Create(GetModuleHandleA(nullptr), ControlsPage::Options());
        ASSERT_TRUE(page_);
        Settle(ScreenRect(page_));
    }

    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp failed. page_ is null then, and IsWindow
        // answers FALSE for it.
        if (IsWindow(page_)) DestroyWindow(page_);
        Pump();
        // Destroying the page undoes every subclass it had.
        EXPECT_EQ(0u, CControlSkinHook::SkinnedControlCount());
        EXPECT_EQ(0u, CControlSkinHook::SkinnedDialogCount());
        EXPECT_EQ(0, CSkinnedControl::LiveCount());
        // The last skinned dialog is gone, so nothing is left for the timer to watch.
        EXPECT_FALSE(CControlSkinHook::HoverTimerRunning());
        EXPECT_EQ(0, SkinWindowDC::OpenCount());
    }

    HWND Item(int id) const { return GetDlgItem(page_, id); }
    bool Skinned(HWND window) const { return CControlSkinHook::Find(window) != nullptr; }
    // The window still has the procedure of its class: nobody subclassed it.
    static bool HasClassProcedure(HWND window)
    {
        // Both values come from the ANSI calls, so they are in the same form and can be compared.
        return GetWindowLongPtrA(window, GWLP_WNDPROC) == static_cast<LONG_PTR>(GetClassLongPtrA(window, GCLP_WNDPROC));
    }
    void Repaint(HWND window) const
    {
        // RDW_FRAME includes the non-client area, where a window's border and its own scroll bars
        // are drawn. RDW_UPDATENOW paints before the call returns, and Settle then waits for
        // anything that follows.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Settle(ScreenRect(page_));
    }
    // A toolbar button's rectangle on the screen.
    RECT ToolbarButton(int index) const
    {
        // The index is the button's position on the toolbar, not its command id.
        HWND toolbar = Item(IDC_HK_TOOLBAR);
        RECT item = {};
        SendMessageA(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        // The two corners of the rectangle are mapped as two points, from the toolbar's client
        // area to the screen.
        MapWindowPoints(toolbar, HWND_DESKTOP, reinterpret_cast<POINT*>(&item), 2);
        return item;
    }

    HWND page_ = nullptr;
};

}  // namespace

TEST_F(HookPage, SkinsTheFramedKindsAndLeavesTheOthersAlone)
{
    EXPECT_TRUE(CControlSkinHook::IsDialogSkinned(page_));
    struct Case {
        int id;
        const char* what;
        bool skinned;
    };
    const Case cases[] = {
        {IDC_HK_EDIT, "edit with a client edge", true},
        {IDC_HK_EDIT_SPIN, "edit with an up-down control", true},
        {IDC_HK_SPIN, "up-down control of the edit", true},
        {IDC_HK_UPDOWN, "up-down control alone", true},
        {IDC_HK_HOTKEY, "hot-key field", true},
        {IDC_HK_ADDRESS, "address field", true},
        {IDC_HK_COMBO, "drop-down list", true},
        {IDC_HK_DATE, "date picker", true},
        {IDC_HK_DATE_UPDOWN, "date picker with an up-down control", true},
        {IDC_HK_LIST, "list box", true},
        {IDC_HK_LISTVIEW, "list view", true},
        {IDC_HK_TREE, "tree view", true},
        {IDC_HK_SCROLL_H, "horizontal scroll bar", true},
        {IDC_HK_SCROLL_V, "vertical scroll bar", true},
        {IDC_HK_TRACK, "trackbar", true},
        {IDC_HK_TRACK_VERT, "vertical trackbar", true},
        {IDC_HK_HEADER, "header with buttons", true},
        {IDC_HK_TOOLBAR, "toolbar", true},
        {IDC_HK_LATE, "edit made after the page started", true},
        {IDC_HK_EDIT_PLAIN, "edit without a client edge", false},
        {IDC_HK_COMBO_SIMPLE, "simple combo box (its parts are skinned)", false},
        {IDC_HK_SIZEGRIP, "size grip", false},
        {IDC_HK_HEADER_PLAIN, "header without buttons", false},
        {IDC_HK_TOOLBAR_FLAT, "flat toolbar", false},
        {IDC_HK_BUTTON, "push button", false},
        {IDC_HK_CHECK, "check box", false},
        {IDC_HK_RADIO, "radio button", false},
        {IDC_HK_TAB, "tab control", false},
        {IDC_HK_STATIC, "static text", false},
    };
    // Every id must exist on the page. Without that assertion, a missing control would count as
    // "not skinned" and satisfy the rows that expect false.
    for (const Case& c : cases) {
        ASSERT_TRUE(Item(c.id)) << c.what;
        EXPECT_EQ(c.skinned, Skinned(Item(c.id))) << c.what;
        if (!c.skinned) {
            // A missing record shows only that the hook does not know the control; the unchanged
            // procedure shows that it was not subclassed either.
            EXPECT_TRUE(HasClassProcedure(Item(c.id))) << c.what;
        }
    }
    // The parts that are skinned instead of their containers.
    HWND simpleEdit = FindWindowExA(Item(IDC_HK_COMBO_SIMPLE), nullptr, "Edit", nullptr);
    ASSERT_TRUE(simpleEdit);
    EXPECT_TRUE(Skinned(simpleEdit));
    // The arrows are a window inside the date picker and not an item of the page, so they are
    // reached as its first child.
    HWND dateArrows = GetWindow(Item(IDC_HK_DATE_UPDOWN), GW_CHILD);
    ASSERT_TRUE(dateArrows);
    EXPECT_TRUE(Skinned(dateArrows));
}

TEST_F(HookPage, AControlCreatedLaterIsSkinnedThroughItsParentNotice)
{
    // In the free rows at the bottom of the page.
    RECT place = {6, 254, 76, 266};
    // The place is given in dialog units, 70 wide and 12 high, and becomes pixels for the page's
    // font. This keeps it in the free rows when the page is scaled.
    MapDialogRect(page_, &place);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    // A child without WS_EX_NOPARENTNOTIFY sends WM_PARENTNOTIFY to its parent while it is being
    // created. The skin must therefore be there when CreateWindowExA returns, with no message
    // pumped in between.
    HWND notified = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "later", WS_CHILD | WS_VISIBLE, place.left, place.top,
                                    width, height, page_, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Has the same class, size and client edge as the first edit but sends no notice. That it
    // stays unskinned shows that the notice is what brings the skin.
    HWND silent = CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, "Edit", "quiet", WS_CHILD | WS_VISIBLE,
                                  place.right + 10, place.top, width, height, page_, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    EXPECT_TRUE(Skinned(notified));
    EXPECT_FALSE(Skinned(silent));
    Settle(ScreenRect(page_));
    ExpectDoubleFrame(ScreenRect(notified), kFlatField, "edit made later");
}

TEST_F(HookPage, AnEditWithAClientEdgeIsFlatAndOneWithoutKeepsTheSystemLook)
{
    // If the page gave this edit a client edge, the comparison with its twin below would no longer
    // be about an unframed edit.
    ASSERT_FALSE(GetWindowLongA(Item(IDC_HK_EDIT_PLAIN), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    TwinWindow twins;
    HWND flatTwin = twins.Copy(Item(IDC_HK_EDIT), 10);
    HWND plainTwin = twins.Copy(Item(IDC_HK_EDIT_PLAIN), 50);
    ASSERT_TRUE(flatTwin && plainTwin);
    Settle(ScreenRect(twins.Window()));
    Repaint(page_);

    ExpectDoubleFrame(ScreenRect(Item(IDC_HK_EDIT)), kFlatField, "edit with a client edge");
    // The two comparisons support each other: the skinned edit must differ from what the system
    // draws, and the plain one must match it pixel for pixel. Equal plain rings also show that a
    // twin is a fair copy.
    EXPECT_NE(Rings(flatTwin), Rings(Item(IDC_HK_EDIT)));
    EXPECT_EQ(Rings(plainTwin), Rings(Item(IDC_HK_EDIT_PLAIN)));
}

TEST_F(HookPage, AnEditWithAnUpDownControlIsFramedAsOneField)
{
    HWND edit = Item(IDC_HK_EDIT_SPIN);
    HWND arrows = Item(IDC_HK_SPIN);
    // The shared frame depends on the two being linked as buddies, so this is made certain before
    // any pixel is read.
    ASSERT_EQ(edit, reinterpret_cast<HWND>(SendMessageA(arrows, UDM_GETBUDDY, 0, 0)));
    const RECT e = ScreenRect(edit);
    const RECT u = ScreenRect(arrows);
    // One picture from the edit's left side to the arrows' right side, so both halves of the field
    // are seen at the same moment.
    ScreenImage image(RECT{e.left, e.top, u.right, u.bottom});
    const int midY = (e.top + e.bottom) / 2;
    // The field's frame is open towards the arrows: no right edge on the edit.
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), image.At(e.left, midY));
    EXPECT_EQ(Sys(COLOR_BTNHIGHLIGHT), image.At(e.left + 1, midY));
    // In the edit's last column the middle must not be dark, while the top pixel still is. The top
    // line thus runs to the end of the edit, and only the side towards the arrows is left out.
    EXPECT_NE(Sys(COLOR_3DDKSHADOW), image.At(e.right - 1, midY));
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), image.At(e.right - 1, e.top));
    // The inner light line runs on over the arrows, which close the field.
    EXPECT_EQ(Sys(COLOR_BTNHIGHLIGHT), image.At(u.left + 2, u.top + 1));
    EXPECT_EQ(Sys(COLOR_BTNFACE), image.At(u.right - 2, midY));
    // Two flat arrow boxes, one above the other.
    const int half = (u.bottom - u.top - 4) / 2;
    // Two pixels above and below belong to the field's frame, and the boxes share the rest. A
    // control 20 high gives half = 8, with rows 2 to 9 for the upper box and 10 to 17 for the
    // lower. At 21 high, half is still 8 and the lower box starts at row 11, so row 10 stays free
    // between them.
    const RECT upper = {u.left, u.top + 2, u.right - 2, u.top + 2 + half};
    const RECT lower = {u.left, u.bottom - 2 - half, u.right - 2, u.bottom - 2};
    EXPECT_EQ(Sys(COLOR_BTNSHADOW), image.At(upper.left, upper.top));
    EXPECT_EQ(Sys(COLOR_BTNSHADOW), image.At(upper.right - 1, upper.bottom - 1));
    EXPECT_EQ(Sys(COLOR_BTNSHADOW), image.At(lower.left, lower.top));
    EXPECT_EQ(Sys(COLOR_BTNSHADOW), image.At(lower.right - 1, lower.bottom - 1));
}

TEST_F(HookPage, AScrollBarWhosePageCoversTheRangeFollowsTheThumbRule)
{
    TwinWindow twins;
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const int edge = GetSystemMetrics(SM_CXEDGE);

    // A scroll bar control: a thumb one pixel shorter than the track.
    HWND control = Item(IDC_HK_SCROLL_FULL);
    SCROLLINFO info = Info(SIF_ALL);
    ASSERT_TRUE(GetScrollInfo(control, SB_CTL, &info));
    // The page is as large as the number of positions, so there is nothing to scroll: a range from
    // 0 to 99 holds 100 positions and needs a page of 100.
    ASSERT_EQ(static_cast<UINT>(info.nMax - info.nMin + 1), info.nPage);
    HWND controlTwin = twins.Copy(control, 10);
    // Copy does not bring the range and page over, and the twin's track is compared only once it
    // has the same ones.
    SetScrollInfo(controlTwin, SB_CTL, &info, TRUE);
    Settle(ScreenRect(twins.Window()));
    {
        const RECT r = ScreenRect(control);
        const int length = r.right - r.left;
        // On a short bar the two arrows share the length. With a length of 100 and arrows of 17,
        // the track is 66 long: the thumb covers offsets 17 to 81, offset 82 is the last pixel of
        // the track, and the right arrow starts at 83. With a length of 30, each arrow gets 15 and
        // no track is left.
        const int a = arrow < length / 2 ? arrow : length / 2;
        const int track = length - 2 * a;
        const int midY = (r.top + r.bottom) / 2;
        ScreenImage bar(r);
        ScreenImage system(ScreenRect(controlTwin));
        const RECT t = ScreenRect(controlTwin);
        EXPECT_EQ(Sys(COLOR_BTNSHADOW), bar.At(r.left + a, midY)) << "thumb's left edge";
        EXPECT_EQ(Sys(COLOR_BTNSHADOW), bar.At(r.left + a + track - 2, midY)) << "thumb's right edge";
        // Compared with the twin and not with a fixed colour, since this pixel is left as the
        // system draws it.
        EXPECT_EQ(system.At(t.left + a + track - 1, t.top + 1), bar.At(r.left + a + track - 1, r.top + 1))
            << "the last pixel of the track is the system's";
        EXPECT_EQ(Sys(COLOR_BTNSHADOW), bar.At(r.right - a, midY)) << "right arrow box";
    }

    // A window's own bar: the arrow boxes only.
    HWND list = Item(IDC_HK_LIST_FULL);
    info = Info(SIF_ALL);
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
    ASSERT_EQ(static_cast<UINT>(info.nMax - info.nMin + 1), info.nPage);
    HWND listTwin = twins.Copy(list, 60);
    // The twin starts without items, and a list box works out its scroll range from the items it
    // holds.
    for (const char* text : {"One", "Two"}) {
        SendMessageA(listTwin, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    Settle(ScreenRect(twins.Window()));
    {
        const RECT r = ScreenRect(list);
        const RECT t = ScreenRect(listTwin);
        // The bar lies inside the client edge. For a list 120 wide with an arrow of 17 and an edge
        // of 2, it covers columns 101 to 117.
        const RECT bar = {r.right - arrow - edge, r.top + edge, r.right - edge, r.bottom - edge};
        const int length = bar.bottom - bar.top;
        const int a = arrow < length / 2 ? arrow : length / 2;
        ScreenImage skinned(r);
        ScreenImage system(t);
        EXPECT_EQ(Sys(COLOR_BTNSHADOW), skinned.At(bar.left, bar.top)) << "upper arrow box";
        EXPECT_EQ(Sys(COLOR_BTNSHADOW), skinned.At(bar.left, bar.bottom - a)) << "lower arrow box";
        // Checks every pixel between the arrow boxes, since a thumb drawn anywhere on the track
        // would be wrong. The two windows stand in different places, so pixels are matched by
        // their offset from each window's corner.
        for (int y = bar.top + a; y < bar.bottom - a; ++y) {
            for (int x = bar.left; x < bar.right; ++x) {
                EXPECT_EQ(system.At(t.left + (x - r.left), t.top + (y - r.top)), skinned.At(x, y))
                    << "no thumb: the track is the system's at " << x - r.left << "," << y - r.top;
            }
        }
    }

    // Where the page does not cover the range, a window's bar has a thumb.
    HWND scrolling = Item(IDC_HK_LIST);
    // The opposite case, so that a skin that never draws a thumb on a window's own bar fails too.
    // The list is at its first line, which puts the thumb directly below the upper arrow.
    const RECT r = ScreenRect(scrolling);
    ScreenImage skinned(r);
    EXPECT_EQ(Sys(COLOR_BTNSHADOW), skinned.At(r.right - arrow - edge, r.top + edge + arrow));
}

TEST_F(HookPage, HoveringOverAToolbarButtonRaisesItUntilTheMouseLeaves)
{
    struct Case {
        int index;
        const char* what;
        DoubleFrameColors rest;
        DoubleFrameColors hot;
    };
    // The disabled button has the same colours for both states, because hovering must not change
    // it.
    const Case cases[] = {
        {0, "plain button", kButtonAtRest, kButtonHot},
        {1, "checked button", kCheckedAtRest, kCheckedHot},
        {3, "disabled button", kButtonAtRest, kButtonAtRest},
    };
    for (const Case& c : cases) {
        const RECT button = ToolbarButton(c.index);
        ExpectDoubleFrame(button, c.rest, c.what);
        // Only the pointer is moved here. The change is then awaited, because hovering is noticed
        // at a timer tick and not at the move itself.
        MouseInput::MoveTo(MouseInput::Centre(button));
        EXPECT_TRUE(WindowProbe::WaitUntil([&] { return HasDoubleFrame(button, c.hot); }, kHoverWait)) << c.what;
        // Hot and rest colours are equal here, so the wait above succeeds at once and proves
        // nothing yet. The 300 ms leave time for about three ticks of the hover timer.
        if (c.index == 3) {
            // Nothing is to change: wait as long as a change could take, then look.
            Sleep(300);
            Pump();
        }
        ExpectDoubleFrame(button, c.hot, c.what);
        MouseInput::MoveTo(MouseInput::ParkingPoint());
        // Waits for both the record and the picture: no window may be hot any more, and the button
        // must be drawn at rest again. The next case then starts from a quiet toolbar.
        EXPECT_TRUE(WindowProbe::WaitUntil(
            [&] { return CControlSkinHook::HotWindow() == nullptr && HasDoubleFrame(button, c.rest); }, kHoverWait))
            << c.what;
    }
}

TEST_F(HookPage, ScrollBarRedrawsWhenTheBarDoesAndPassesItsAnswersOn)
{
    HWND bar = Item(IDC_HK_SCROLL_H);
    // The recorder goes under the skinning subclass: unskin, record, skin again.
    CControlSkinHook::Unskin(bar);
    Recorder recorder(bar);
    ASSERT_TRUE(CControlSkinHook::SkinControl(bar));
    // The system's own bar reads its information when it redraws, too: a twin
    // that the hook never sees tells how often.
    TwinWindow twins;
    HWND twin = twins.Copy(bar, 10);
    SCROLLINFO same = Info(SIF_ALL);
    GetScrollInfo(bar, SB_CTL, &same);
    // Gives the twin the bar's range, page and position. Both then get the same requests in the
    // same order, so their answers stay comparable from case to case.
    SetScrollInfo(twin, SB_CTL, &same, TRUE);
    // Declared after `twins`, so it is destroyed first and puts the procedure back while the twin
    // still exists.
    Recorder twinRecorder(twin);

    // The requests a bar carries out with a redraw; the system's bar also
    // sends some of them to itself while it handles another one.
    auto redraws = [](const Recorder::Message& m) {
        // The redraw flag is lParam for SBM_SETPOS and wParam for SBM_SETSCROLLINFO;
        // SBM_SETRANGEREDRAW always redraws. A move to position 0 is not counted even with the
        // flag set, so that case expects no extra reading of the bar.
        return (m.message == SBM_SETPOS && m.lParam && m.wParam != 0) || m.message == SBM_SETRANGEREDRAW ||
               (m.message == SBM_SETSCROLLINFO && m.wParam);
    };
    auto count = [](const std::vector<UINT>& messages, UINT message) {
        return std::count(messages.begin(), messages.end(), message);
    };
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Both cases that use it take its address, so it has to outlive the loop. SIF_POS leaves range
    // and page as the earlier cases set them.
    SCROLLINFO moved = Info(SIF_POS, 60);
    const Case cases[] = {
        {"position with redraw", SBM_SETPOS, 40, TRUE},
        {"position without redraw", SBM_SETPOS, 50, FALSE},
        {"position 0 with redraw", SBM_SETPOS, 0, TRUE},
        {"range with redraw", SBM_SETRANGEREDRAW, 0, 80},
        {"range without redraw", SBM_SETRANGE, 0, 99},
        {"information with redraw", SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&moved)},
        {"information without redraw", SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&moved)},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        twinRecorder.Clear();
        const LRESULT answer = SendMessageA(bar, c.message, c.wParam, c.lParam);
        // The skin draws after the bar has handled the request, yet the caller must get the same
        // answer as from the system's bar.
        EXPECT_EQ(SendMessageA(twin, c.message, c.wParam, c.lParam), answer) << c.what;
        const std::vector<UINT> requests = {SBM_SETPOS, SBM_SETRANGE, SBM_SETRANGEREDRAW, SBM_SETSCROLLINFO};
        std::vector<UINT> system;
        long redrawn = 0;
        for (const Recorder::Message& m : twinRecorder.All()) {
            // The twin's list includes requests that it sends to itself while handling another
            // one. They belong to the expected order and may count as redraws too.
            if (std::find(requests.begin(), requests.end(), m.message) != requests.end()) system.push_back(m.message);
            if (redraws(m)) ++redrawn;
        }
        const std::vector<UINT> skinned = recorder.Only({SBM_SETPOS, SBM_SETRANGE, SBM_SETRANGEREDRAW,
                                                         SBM_SETSCROLLINFO, SBM_GETSCROLLINFO});
        std::vector<UINT> skinnedRequests;
        for (UINT m : skinned) {
            // The readings are set aside here. The requests must match the twin's exactly, whereas
            // the readings may exceed it by the number of redraws.
            if (m != SBM_GETSCROLLINFO) skinnedRequests.push_back(m);
        }
        EXPECT_EQ(system, skinnedRequests) << c.what;
        // One reading of the bar for each drawing of the flat frame, beyond the system's own.
        EXPECT_EQ(count(twinRecorder.Only({SBM_GETSCROLLINFO}), SBM_GETSCROLLINFO) + redrawn,
                  count(skinned, SBM_GETSCROLLINFO))
            << c.what;
    }
    // The bar's own answers reach the caller.
    SendMessageA(bar, SBM_SETPOS, 25, FALSE);
    // SBM_SETPOS answers with the position before the move, so 25 comes back although 35 was asked
    // for. SBM_SETSCROLLINFO answers with the new position, hence the 45 below.
    EXPECT_EQ(25, SendMessageA(bar, SBM_SETPOS, 35, TRUE));
    EXPECT_EQ(35, SendMessageA(bar, SBM_GETPOS, 0, 0));
    SCROLLINFO again = Info(SIF_POS, 45);
    EXPECT_EQ(45, SendMessageA(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&again)));
    // The skin lies on top of the recorder and has to go first, because the recorder's destructor
    // puts its own saved procedure back.
    CControlSkinHook::Unskin(bar);
}

TEST_F(HookPage, MessagesASkinnedControlPassesOnAndSends)
{
    // Enabling an edit paints its up-down control, which shares its frame.
    HWND edit = Item(IDC_HK_EDIT_SPIN);
    HWND arrows = Item(IDC_HK_SPIN);
    CControlSkinHook::Unskin(arrows);
    Recorder arrowsRecorder(arrows);
    ASSERT_TRUE(CControlSkinHook::SkinControl(arrows));
    for (BOOL enable : {FALSE, TRUE}) {
        arrowsRecorder.Clear();
        EnableWindow(edit, enable);
        // No message is pumped before this check, so the paint must have reached the arrows within
        // EnableWindow itself. Exactly one is expected each time, for disabling as well as for
        // enabling.
        EXPECT_EQ(std::vector<UINT>{WM_PAINT}, arrowsRecorder.Only({WM_PAINT})) << enable;
    }

    // A click on the frame is followed by a mouse move on the frame, posted to the control.
    HWND list = Item(IDC_HK_LIST);
    CControlSkinHook::Unskin(list);
    Recorder listRecorder(list);
    ASSERT_TRUE(CControlSkinHook::SkinControl(list));
    const RECT r = ScreenRect(list);
    // Non-client mouse messages carry screen coordinates. This is the list's top-left corner,
    // which lies on its frame.
    const LPARAM point = MAKELPARAM(r.left, r.top);
    SendMessageA(list, WM_NCLBUTTONDOWN, HTBORDER, point);
    // The click is sent and handled at once, but the move that follows it is posted and arrives
    // only when the queue is emptied.
    Pump();
    std::vector<Recorder::Message> clicks;
    for (const Recorder::Message& m : listRecorder.All()) {
        if (m.message == WM_NCLBUTTONDOWN || m.message == WM_NCMOUSEMOVE) clicks.push_back(m);
    }
    ASSERT_EQ(2u, clicks.size());
    EXPECT_EQ(static_cast<UINT>(WM_NCLBUTTONDOWN), clicks[0].message);
    EXPECT_EQ(static_cast<UINT>(WM_NCMOUSEMOVE), clicks[1].message);
    EXPECT_EQ(2u, clicks[1].wParam);
    // The move repeats the point of the click and does not ask where the pointer really is, which
    // is still at the parking point.
    EXPECT_EQ(point, clicks[1].lParam);
    CControlSkinHook::Unskin(arrows);
    CControlSkinHook::Unskin(list);
}

TEST_F(HookPage, SkinningTwiceChangesNothingAndRemovingAllRestoresEveryProcedure)
{
    std::vector<HWND> children;
    std::map<HWND, LONG_PTR> procedures;
    // Visits the page's direct children only. Windows inside a combo box or a date picker are not
    // among them.
    for (HWND child = GetWindow(page_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
        procedures[child] = GetWindowLongPtrA(child, GWLP_WNDPROC);
    }
    const LONG_PTR pageProcedure = GetWindowLongPtrA(page_, GWLP_WNDPROC);
    const size_t controls = CControlSkinHook::SkinnedControlCount();

    // Counts and procedures were noted before this call. A second subclass laid over the first
    // would change a window's procedure even if the counts stayed the same.
    CControlSkinHook::SkinDialog(page_);
    EXPECT_FALSE(CControlSkinHook::SkinControl(Item(IDC_HK_EDIT)));
    EXPECT_EQ(controls, CControlSkinHook::SkinnedControlCount());
    EXPECT_EQ(1u, CControlSkinHook::SkinnedDialogCount());
    EXPECT_EQ(pageProcedure, GetWindowLongPtrA(page_, GWLP_WNDPROC));
    for (HWND child : children) EXPECT_EQ(procedures[child], GetWindowLongPtrA(child, GWLP_WNDPROC));

    // At program exit: every window has the procedure it had before it was skinned.
    std::map<HWND, LONG_PTR> before;
    for (HWND child : children) {
        const CSkinnedControl* control = CControlSkinHook::Find(child);
        // Asked before RemoveAll, while the records still exist. A child without a record was
        // never skinned, so it must simply keep the procedure it has now.
        before[child] = control ? reinterpret_cast<LONG_PTR>(control->PreviousProc()) : procedures[child];
    }
    CControlSkinHook::RemoveAll();
    EXPECT_FALSE(CControlSkinHook::IsInstalled());
    EXPECT_EQ(0u, CControlSkinHook::SkinnedControlCount());
    EXPECT_EQ(0u, CControlSkinHook::SkinnedDialogCount());
    EXPECT_FALSE(CControlSkinHook::HoverTimerRunning());
    EXPECT_TRUE(HasClassProcedure(page_));
    for (HWND child : children) {
        char name[64] = "";
        GetClassNameA(child, name, sizeof(name));
        // Compared with the noted procedure and not with the class's, since a child may have been
        // subclassed by someone else before the hook came to it.
        EXPECT_EQ(before[child], GetWindowLongPtrA(child, GWLP_WNDPROC)) << name;
    }
    EXPECT_TRUE(HasClassProcedure(Item(IDC_HK_EDIT)));
    EXPECT_TRUE(HasClassProcedure(Item(IDC_HK_TOOLBAR)));
}

TEST_F(HookPage, CountersSeeADeliberateLeak)
{
    // A frame that forgets a device context at every drawing, outside any hook.
    class NoRegistry final : public SkinRegistry {
    public:
        // Knows no window and refuses every change, so the frame below works on its own and the
        // page's hook hears nothing of it.
        CSkinnedControl* Find(HWND) override { return nullptr; }
        HWND HotWindow() override { return nullptr; }
        BOOL SkinControl(HWND) override { return FALSE; }
        void Unskin(HWND) override {}
        void ForgetDialog(HWND) override {}
    };
    // Opens one more context each time the frame asks for its own, then hands out the usual one so
    // that drawing goes on as normal. The extra ones are kept in `leaked`, and the destructor
    // gives them back, so the leak ends with the object.
    class LeakyFrame : public CSkinnedControl {
    public:
        LeakyFrame(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}
        ~LeakyFrame() override
        {
            for (SkinWindowDC* dc : leaked) delete dc;
        }
        SkinWindowDC GetFrameDC(RECT* rect) override
        {
            leaked.push_back(new SkinWindowDC(window_, SkinWindowDC::WholeWindow));
            return CSkinnedControl::GetFrameDC(rect);
        }
        std::vector<SkinWindowDC*> leaked;
    };
    // The page's skinned controls are already in the live count, so the test looks at differences
    // and not at totals.
    const long contexts = SkinWindowDC::OpenCount();
    const long controls = CSkinnedControl::LiveCount();
    {
        NoRegistry registry;
        // A static text is a kind that the hook leaves alone, so this is the only skin on the
        // window.
        LeakyFrame leaky(Item(IDC_HK_STATIC), registry);
        for (int i = 0; i < 10; ++i) leaky.Redraw();
        // Ten redraws ask for the frame's context once each and so leave ten open. This shows that
        // the zero expected after every test is a real check and not a counter that never moves.
        EXPECT_EQ(contexts + 10, SkinWindowDC::OpenCount());
        EXPECT_EQ(controls + 1, CSkinnedControl::LiveCount());
    }
    // The block has ended and the frame is destroyed, so both counters must be back where they
    // began.
    EXPECT_EQ(contexts, SkinWindowDC::OpenCount());
    EXPECT_EQ(controls, CSkinnedControl::LiveCount());
}

TEST_F(HookPage, AThousandHoverAndPaintCyclesLeaveNothingBehind)
{
    const size_t controls = CControlSkinHook::SkinnedControlCount();
    const long live = CSkinnedControl::LiveCount();
    // Every living skin object belongs to a record of the hook before the cycles start, so a later
    // difference can only come from them.
    ASSERT_EQ(static_cast<long>(controls), live);
    const POINT spots[] = {
        MouseInput::Centre(ToolbarButton(0)),
        MouseInput::Centre(ToolbarButton(1)),
        MouseInput::Centre(ScreenRect(Item(IDC_HK_HEADER))),
        MouseInput::Centre(ScreenRect(Item(IDC_HK_SPIN))),
        MouseInput::Centre(ScreenRect(Item(IDC_HK_EDIT))),
        MouseInput::ParkingPoint(),
    };
    const HWND painted[] = {Item(IDC_HK_TOOLBAR), Item(IDC_HK_HEADER), Item(IDC_HK_EDIT_SPIN), Item(IDC_HK_SPIN),
                            Item(IDC_HK_SCROLL_H), Item(IDC_HK_TRACK), Item(IDC_HK_COMBO)};
    for (int cycle = 0; cycle < 1000; ++cycle) {
        // There are 6 spots and 7 windows. The two numbers share no factor, so 42 cycles go
        // through every pairing, and 1000 cycles go through all of them 23 times. Changing the
        // length of either array means changing its divisor here too.
        const POINT spot = spots[cycle % 6];
        SetCursorPos(spot.x, spot.y);
        // Called directly, so that each move is noticed in its own cycle without waiting for a
        // timer tick.
        CControlSkinHook::CheckHover();
        HWND window = painted[cycle % 7];
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        // RDW_UPDATENOW has finished the painting by now, so no context may still be open.
        // Checking in every cycle makes the failure name the first one that left a context behind.
        ASSERT_EQ(0, SkinWindowDC::OpenCount()) << cycle;
    }
    EXPECT_EQ(controls, CControlSkinHook::SkinnedControlCount());
    EXPECT_EQ(live, CSkinnedControl::LiveCount());
    EXPECT_EQ(1u, CControlSkinHook::SkinnedDialogCount());
    // The page is still skinned, so the timer has to be running; TearDown checks that it stops
    // once the page is gone.
    EXPECT_TRUE(CControlSkinHook::HoverTimerRunning());
}
