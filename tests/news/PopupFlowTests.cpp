// The real pellow.exe in scratch program folders, in test mode: one copy at a
// time, the checks on its timers, the popup's place, closing, the never-show
// box and "EnableNews" shared with the console. A check sent as the timer's
// message stands in for the wait of a period, except where the wait itself is
// what is tested.
#include <gtest/gtest.h>
#include <string>
#include "MouseInput.h"
#include "NewsInstall.h"
#include "PopupProcess.h"
#include "ScreenImage.h"
#include "WindowProbe.h"
#include "news/resource.h"

namespace {

const int32_t kTime = 1600000000;
const char kItem[] = "[Header]\r\nText=Flow item\r\n";
// Long enough for the first check of test mode (10 s), well short of the normal one (60 s).
const DWORD kTestModeWait = 40000;

class PopupFlowTest : public ::testing::Test {
protected:
    void SetUp() override { MouseInput::MoveTo(POINT{200, 200}); }

    void InstallItem(int32_t time = kTime) const
    {
        install_.WriteNews(kItem, time);
        install_.WritePicture();
    }

    static void Click(HWND control)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(control, BM_CLICK, 0, 0, SMTO_NORMAL, 10000, &result);
    }

    // A key as the popup gets it: posted to the window that has the focus in its thread.
    static void PostKey(HWND dialog, WPARAM key)
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        HWND target = dialog;
        if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndFocus)
            target = info.hwndFocus;
        PostMessageA(target, WM_KEYDOWN, key, 1);
        PostMessageA(target, WM_KEYUP, key, 0xC0000001);
    }

    NewsInstall install_;
};

// The waits of test mode as they are, with no timer message sent in their
// stead: a program of its own in ctest, as it takes some minutes.
class PopupRecheck : public PopupFlowTest {};

}  // namespace

TEST_F(PopupFlowTest, FirstCheckShowsTheItemAtTheBottomRightAboveOtherWindows)
{
    InstallItem();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    EXPECT_FALSE(popup.Visible());

    ASSERT_TRUE(popup.WaitVisible(kTestModeWait));
    EXPECT_EQ(NewsInstall::MarkerBytes(kTime), install_.Marker());
    RECT screen = {};
    GetClientRect(GetDesktopWindow(), &screen);
    const RECT window = popup.WindowRect();
    EXPECT_EQ(screen.right - 5, window.right);
    EXPECT_EQ(screen.bottom - 50, window.bottom);
    EXPECT_NE(0, GetWindowLongA(popup.Dialog(), GWL_EXSTYLE) & WS_EX_TOPMOST);

    // The picture fills the picture area from its top-left corner.
    const RECT picture = popup.ItemRect(IDC_PICTURE);
    EXPECT_EQ(128, picture.right - picture.left);
    EXPECT_EQ(164, picture.bottom - picture.top);
    popup.WaitUntilSettled();
    ScreenImage image(picture);
    EXPECT_EQ(NewsInstall::kPictureFrame, image.At(picture.left, picture.top));
    EXPECT_EQ(NewsInstall::kPictureFrame, image.At(picture.right - 1, picture.bottom - 1));
    EXPECT_EQ(NewsInstall::kPictureFill, image.At(picture.left + 64, picture.top + 82));
}

TEST_F(PopupFlowTest, SecondCopyEndsAtOnceAndRestoresAMinimizedFirst)
{
    PopupProcess first(install_);
    ASSERT_TRUE(first.Ready());
    {
        ChildProcess second;
        ASSERT_TRUE(second.Start(install_.Program(), "-test"));
        EXPECT_TRUE(second.Wait(10000));
    }
    EXPECT_TRUE(first.Process().Running());

    InstallItem();
    first.Check(PopupProcess::kFirstCheck);
    ASSERT_TRUE(first.Visible());
    ShowWindow(first.Dialog(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(first.Dialog()));
    ChildProcess third;
    ASSERT_TRUE(third.Start(install_.Program(), ""));
    EXPECT_TRUE(third.Wait(10000));
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsIconic(first.Dialog()); }));
    EXPECT_TRUE(first.Visible());
    EXPECT_TRUE(first.Process().Running());
}

TEST_F(PopupFlowTest, NewsTurnedOffEndsAtStartShowingNothing)
{
    InstallItem();
    install_.WriteEnableNews("0");
    ChildProcess popup;
    ASSERT_TRUE(popup.Start(install_.Program(), "-test"));
    EXPECT_TRUE(popup.Wait(10000));
    EXPECT_FALSE(install_.HasMarker());
}

// Two copies with titles of their own run side by side.
TEST_F(PopupFlowTest, TestModeInsideALongerWordButNotInCapitals)
{
    NewsInstall capitals;
    capitals.WriteNews(kItem, kTime);
    capitals.WritePicture();
    capitals.WriteTitle("News in capitals");
    InstallItem();
    install_.WriteTitle("News in a word");

    const DWORD start = GetTickCount();
    PopupProcess normal(capitals, "-TEST", "News in capitals");
    PopupProcess testMode(install_, "x-testy", "News in a word");
    ASSERT_TRUE(normal.Ready());
    ASSERT_TRUE(testMode.Ready());
    EXPECT_TRUE(testMode.WaitVisible(kTestModeWait));
    const DWORD waited = GetTickCount() - start;
    EXPECT_FALSE(WindowProbe::WaitUntil([&] { return normal.Visible() || capitals.HasMarker(); },
                                        waited < kTestModeWait ? kTestModeWait - waited : 0));
}

TEST_F(PopupFlowTest, CloseHidesAndATouchedNewsFileComesBackInTheSamePlace)
{
    InstallItem();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    popup.Check(PopupProcess::kFirstCheck);
    ASSERT_TRUE(popup.Visible());
    const RECT shown = popup.WindowRect();

    Click(popup.Item(IDCANCEL));
    EXPECT_FALSE(popup.Visible());
    popup.Check(PopupProcess::kRecheck);
    EXPECT_FALSE(popup.Visible());
    EXPECT_TRUE(popup.Process().Running());

    install_.SetNewsTime(kTime + 60);
    popup.Check(PopupProcess::kRecheck);
    EXPECT_TRUE(popup.Visible());
    const RECT again = popup.WindowRect();
    EXPECT_TRUE(EqualRect(&shown, &again));
    EXPECT_EQ(NewsInstall::MarkerBytes(kTime + 60), install_.Marker());
}

TEST_F(PopupFlowTest, EnterDoesNothingAndEscapeCloses)
{
    InstallItem();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    popup.Check(PopupProcess::kFirstCheck);
    ASSERT_TRUE(popup.Visible());

    // The box's state, posted after the key, tells when the key has been handled.
    const HWND box = popup.Item(IDC_NEVER_SHOW);
    PostKey(popup.Dialog(), VK_RETURN);
    PostMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }));
    EXPECT_TRUE(popup.Visible());
    EXPECT_TRUE(popup.Process().Running());
    SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);

    PostKey(popup.Dialog(), VK_ESCAPE);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !popup.Visible(); }));
    // Still running: the next item shows.
    install_.SetNewsTime(kTime + 1);
    popup.Check(PopupProcess::kRecheck);
    EXPECT_TRUE(popup.Visible());
}

TEST_F(PopupFlowTest, NeverShowBoxWritesAtOnceAndClosingWithItTickedEnds)
{
    install_.folder.Write("tolvane.ini", "[Settings]\r\nProduct=Console\r\nFirstTime=0\r\n");
    InstallItem();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    popup.Check(PopupProcess::kFirstCheck);
    ASSERT_TRUE(popup.Visible());

    const HWND box = popup.Item(IDC_NEVER_SHOW);
    Click(box);
    EXPECT_EQ("0", install_.EnableNews());
    Click(box);
    EXPECT_EQ("1", install_.EnableNews());
    Click(box);
    EXPECT_EQ("0", install_.EnableNews());
    EXPECT_TRUE(popup.Visible());

    Click(popup.Item(IDCANCEL));
    EXPECT_TRUE(popup.WaitEnd());
    char product[64] = "";
    GetPrivateProfileStringA("Settings", "Product", "", product, sizeof product, install_.File("tolvane.ini").c_str());
    EXPECT_STREQ("Console", product);
    EXPECT_EQ(0u, GetPrivateProfileIntA("Settings", "FirstTime", 7, install_.File("tolvane.ini").c_str()));
}

// A close request from another program acts as the close button, also
// while the popup still waits for its first item.
TEST_F(PopupFlowTest, CloseRequestHidesOrEndsAsTheBoxSays)
{
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    DWORD_PTR result = 0;
    SendMessageTimeoutA(popup.Dialog(), WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &result);
    // Still running: a check queued behind the close request shows the item.
    InstallItem();
    PostMessageA(popup.Dialog(), WM_TIMER, PopupProcess::kFirstCheck, 0);
    EXPECT_TRUE(popup.WaitVisible());
    EXPECT_TRUE(popup.Process().Running());

    Click(popup.Item(IDC_NEVER_SHOW));
    SendMessageTimeoutA(popup.Dialog(), WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &result);
    EXPECT_TRUE(popup.WaitEnd());
    EXPECT_EQ("0", install_.EnableNews());
}

// The first check of test mode comes by itself and finds news turned off.
TEST_F(PopupFlowTest, NewsTurnedOffFromOutsideEndsAWaitingPopupAtItsNextCheck)
{
    InstallItem();
    install_.WriteEnableNews("1");
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    install_.WriteEnableNews("0");
    EXPECT_TRUE(popup.WaitEnd(kTestModeWait));
    EXPECT_FALSE(install_.HasMarker());
}

TEST_F(PopupFlowTest, NewsTurnedOffFromOutsideEndsAHiddenPopup)
{
    InstallItem();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    popup.Check(PopupProcess::kFirstCheck);
    ASSERT_TRUE(popup.Visible());
    Click(popup.Item(IDCANCEL));
    ASSERT_FALSE(popup.Visible());

    install_.WriteEnableNews("0");
    install_.SetNewsTime(kTime + 1);
    popup.Check(PopupProcess::kRecheck);
    EXPECT_TRUE(popup.WaitEnd());
    EXPECT_EQ(NewsInstall::MarkerBytes(kTime), install_.Marker());
}

TEST_F(PopupFlowTest, OnlyEqualityOfTimesCounts)
{
    install_.folder.Write("pellow.dat", NewsInstall::MarkerBytes(kTime));
    install_.WriteNews("[Header]\r\nText=New content, same time\r\n", kTime);
    install_.WritePicture();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    popup.Check(PopupProcess::kFirstCheck);
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(NewsInstall::MarkerBytes(kTime), install_.Marker());

    install_.SetNewsTime(kTime - 1000);
    popup.Check(PopupProcess::kRecheck);
    EXPECT_TRUE(popup.Visible());
    EXPECT_EQ(NewsInstall::MarkerBytes(kTime - 1000), install_.Marker());
    EXPECT_EQ("New content, same time", popup.ItemText(IDC_HEADER));
}

TEST_F(PopupFlowTest, ItemWithoutItsPictureIsTakenButNeverShown)
{
    install_.WriteNews(kItem, kTime);
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    popup.Check(PopupProcess::kFirstCheck);
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(NewsInstall::MarkerBytes(kTime), install_.Marker());

    install_.WritePicture();
    popup.Check(PopupProcess::kRecheck);
    EXPECT_FALSE(popup.Visible());

    install_.SetNewsTime(kTime + 1);
    popup.Check(PopupProcess::kRecheck);
    EXPECT_TRUE(popup.Visible());
}

// A news file the popup cannot open for writing is taken but never shown:
// one marked read-only, and one another program holds open without sharing writes.
TEST_F(PopupFlowTest, NewsFileThatCannotBeWrittenIsNeverShown)
{
    InstallItem();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    const std::string news = install_.File("news.txt");

    SetFileAttributesA(news.c_str(), FILE_ATTRIBUTE_READONLY);
    popup.Check(PopupProcess::kFirstCheck);
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(NewsInstall::MarkerBytes(kTime), install_.Marker());
    SetFileAttributesA(news.c_str(), FILE_ATTRIBUTE_NORMAL);

    install_.SetNewsTime(kTime + 1);
    HANDLE held = CreateFileA(news.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    popup.Check(PopupProcess::kRecheck);
    EXPECT_FALSE(popup.Visible());
    EXPECT_EQ(NewsInstall::MarkerBytes(kTime + 1), install_.Marker());
    CloseHandle(held);

    // Taken: writable again, the same file is still not shown.
    popup.Check(PopupProcess::kRecheck);
    EXPECT_FALSE(popup.Visible());
}

TEST_F(PopupFlowTest, EndsWithTheSessionOnly)
{
    InstallItem();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    DWORD_PTR result = 0;
    SendMessageTimeoutA(popup.Dialog(), WM_ENDSESSION, FALSE, 0, SMTO_NORMAL, 10000, &result);
    popup.Check(PopupProcess::kFirstCheck);
    EXPECT_TRUE(popup.Visible());

    SendMessageTimeoutA(popup.Dialog(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &result);
    EXPECT_TRUE(popup.WaitEnd());
}

// News files of any size or content: the popup keeps running and every text
// stays within 2047 characters.
TEST_F(PopupFlowTest, HostileNewsFilesNeverEndThePopup)
{
    std::string huge = "[Header]\r\nText=Huge\r\n[Body]\r\n";
    for (int i = 0; huge.size() < 16 * 1024 * 1024; ++i) huge += "Key" + std::to_string(i) + "=some value\r\n";
    std::string binary = "[Header]\r\nText=";
    unsigned seed = 12345;
    while (binary.size() < 1024 * 1024) {
        seed = seed * 1103515245u + 12345u;
        binary += static_cast<char>(seed >> 16);
    }
    const std::string longLine = "[Header]\r\nText=" + std::string(4 * 1024 * 1024, 'x') + "\r\n[Link]\r\nURL=" +
                                 std::string(100 * 1024, 'y');
    const std::string noLineEnds(1024 * 1024, '[');
    const std::string brackets = "[" + std::string(300000, 'H') + "]\r\nText=" + std::string(300000, '=') + "\r\n";
    const struct {
        const char* name;
        const std::string& content;
    } kFiles[] = {{"huge", huge}, {"binary", binary}, {"long lines", longLine}, {"no line ends", noLineEnds},
                  {"long names", brackets}};

    install_.WritePicture();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    int32_t time = kTime;
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.name);
        install_.WriteNews(file.content, ++time);
        popup.Check(PopupProcess::kRecheck);
        ASSERT_TRUE(popup.Process().Running());
        EXPECT_EQ(NewsInstall::MarkerBytes(time), install_.Marker());
        for (int id : {IDC_HEADER, IDC_BODY, IDC_LINK}) EXPECT_LE(popup.ItemText(id).size(), 2047u);
    }
    install_.WriteNews(kItem, ++time);
    popup.Check(PopupProcess::kRecheck);
    EXPECT_TRUE(popup.Visible());
    EXPECT_EQ("Flow item", popup.ItemText(IDC_HEADER));
}

// The re-check timer itself: the first check of test mode after 10 s, then a
// check every minute, again and again. Each check after the first finds the
// news file touched meanwhile and shows it again.
TEST_F(PopupRecheck, TestModeChecksAgainEveryMinute)
{
    // Beyond one period of test mode, well short of the three hours of normal mode.
    const DWORD kRecheckWait = 150000;
    InstallItem();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    ASSERT_TRUE(popup.WaitVisible(kTestModeWait)) << "the first check";
    for (int check = 2; check <= 3; ++check) {
        SCOPED_TRACE(check);
        Click(popup.Item(IDCANCEL));
        ASSERT_FALSE(popup.Visible());
        install_.SetNewsTime(kTime + check);
        EXPECT_TRUE(popup.WaitVisible(kRecheckWait));
        EXPECT_EQ(NewsInstall::MarkerBytes(kTime + check), install_.Marker());
    }
}
