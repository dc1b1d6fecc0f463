// The popup's two links, clicked with the mouse: the purchase link opens the
// tracking address built at start, the news link its "URL" when that is a web
// address. The shell's browser is a script that records what it is given.
#include <gtest/gtest.h>
#include <string>
#include "BrowserRecorder.h"
#include "MouseInput.h"
#include "NewsInstall.h"
#include "PopupProcess.h"
#include "ScreenImage.h"
#include "WindowProbe.h"
#include "news/resource.h"

namespace {

const int32_t kTime = 1600000000;
const COLORREF kPurchaseColor = RGB(204, 200, 200);

class PopupLinkTest : public ::testing::Test {
protected:
    void SetUp() override { MouseInput::MoveTo(kAway); }

    // Clicks the start of a label's text and moves the mouse away again.
    static void ClickText(const PopupProcess& popup, int id)
    {
        const RECT label = popup.ItemRect(id);
        MouseInput::Click(POINT{label.left + 4, (label.top + label.bottom) / 2});
        MouseInput::MoveTo(kAway);
    }

    // The popup showing an item whose link is given by these lines of section "Link".
    void ShowItem(PopupProcess& popup, int32_t time, const std::string& linkLines) const
    {
        install_.WriteNews("[Link]\r\nText=Read more\r\n" + linkLines, time);
        popup.Check(PopupProcess::kRecheck);
        ASSERT_TRUE(popup.Visible());
        popup.WaitUntilSettled();
    }

    static constexpr POINT kAway = {200, 200};
    NewsInstall install_;
    BrowserRecorder browser_;
};

constexpr POINT PopupLinkTest::kAway;

}  // namespace

TEST_F(PopupLinkTest, PurchaseLinkOpensTheTrackingAddressBuiltAtStart)
{
    install_.folder.Write("fxzel.ini", "[Affiliate]\r\nLocation=shop_spring\r\n");
    install_.WritePicture();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    ShowItem(popup, kTime, "");

    EXPECT_EQ("BUY HALDREX", popup.ItemText(IDC_BUY));
    const RECT link = popup.ItemRect(IDC_BUY);
    EXPECT_GT(ScreenImage(link).Count(link, kPurchaseColor), 20);

    // A change of fxzel.ini counts from the next start only.
    install_.folder.Write("fxzel.ini", "[Affiliate]\r\nLocation=other\r\n");
    ClickText(popup, IDC_BUY);
    const std::string expected =
        std::string(HALDREX_TRACKING_BASE) + "/tracking.aspx?affiliate=shop&subaffiliate=spring&url=buy.aspx\n";
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !browser_.Opened().empty(); }));
    EXPECT_EQ(expected, browser_.Opened());
    EXPECT_TRUE(popup.Visible());
}

TEST_F(PopupLinkTest, NewsLinkOpensOnlyWebAddresses)
{
    install_.WritePicture();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());

    // Not web addresses: shown, never handed to the shell. Had one gone to the
    // shell, the browser would have recorded it before the addresses that follow.
    const char* const kRefused[] = {"URL=C:\\windows\\system32\\notepad.exe\r\n", "URL=file:///etc/passwd\r\n",
                                    "URL=\"www.haldrex-av.example/a b\"\r\n"};
    int32_t time = kTime;
    for (const char* url : kRefused) {
        SCOPED_TRACE(url);
        ShowItem(popup, ++time, url);
        ClickText(popup, IDC_LINK);
    }
    // Without "URL", the engine vendor's site of the build.
    ShowItem(popup, ++time, "");
    ClickText(popup, IDC_LINK);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !browser_.Opened().empty(); }));
    ShowItem(popup, ++time, "URL=http://www.haldrex-av.example/threats/quorra.aspx?id=1&lang=en\r\n");
    ClickText(popup, IDC_LINK);
    const std::string article = "http://www.haldrex-av.example/threats/quorra.aspx?id=1&lang=en\n";
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return browser_.Opened().find(article) != std::string::npos; }));
    // The browser is handed the bare host as a web address (it may add the root's slash).
    const std::string vendor = std::string("http://") + HALDREX_ENGINE_VENDOR_ADDRESS;
    const std::string opened = browser_.Opened();
    EXPECT_TRUE(opened == vendor + "\n" + article || opened == vendor + "/\n" + article) << opened;
}

namespace {

struct OwnedSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwned(HWND window, LPARAM data)
{
    OwnedSearch* search = reinterpret_cast<OwnedSearch*>(data);
    if (GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

// A window the popup owns (a message box), if one is shown.
HWND OwnedWindow(HWND popup)
{
    OwnedSearch search = {popup, nullptr};
    EnumWindows(FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

// Every affiliate text gives an address that opens: what may not stand in a web
// address is percent-encoded, characters above 127 of the ANSI code page (1252
// here) as their UTF-8 form. The popup shows no message on the way.
TEST_F(PopupLinkTest, PurchaseLinkOpensEveryAffiliateEncoded)
{
    const struct {
        const char* location;
        const char* query;
    } kCases[] = {
        {"big shop_M\xFCller", "?affiliate=big%20shop&subaffiliate=M%C3%BCller&url=buy.aspx"},
        {"shop\"x_<a>|{b}^`\\", "?affiliate=shop%22x&subaffiliate=%3Ca%3E%7C%7Bb%7D%5E%60%5C&url=buy.aspx"},
        {"\x80uro_a&b=c", "?affiliate=%E2%82%ACuro&subaffiliate=a&b=c&url=buy.aspx"},
    };
    install_.WritePicture();
    int32_t time = kTime;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.location);
        install_.folder.Write("fxzel.ini", std::string("[Affiliate]\r\nLocation=") + c.location + "\r\n");
        PopupProcess popup(install_);
        ASSERT_TRUE(popup.Ready());
        ShowItem(popup, ++time, "");
        const size_t before = browser_.Opened().size();
        ClickText(popup, IDC_BUY);
        ASSERT_TRUE(WindowProbe::WaitUntil([&] { return browser_.Opened().size() > before; }));
        EXPECT_EQ(std::string(HALDREX_TRACKING_BASE) + "/tracking.aspx" + c.query + "\n",
                  browser_.Opened().substr(before));
        popup.WaitUntilSettled();
        EXPECT_EQ(nullptr, OwnedWindow(popup.Dialog()));
    }
}
