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

// An affiliate with a blank goes into the address unchanged, and an address
// with a blank is no web address the shell may be handed: the click opens
// nothing, and the popup stays. Had it gone to the shell, the browser would
// have recorded it before the news link's address that follows.
TEST_F(PopupLinkTest, PurchaseLinkWithABlankInTheAffiliateOpensNothing)
{
    install_.folder.Write("fxzel.ini", "[Affiliate]\r\nLocation=\"my shop_spring\"\r\n");
    install_.WritePicture();
    PopupProcess popup(install_);
    ASSERT_TRUE(popup.Ready());
    ShowItem(popup, kTime, "URL=http://www.haldrex-av.example/after\r\n");
    EXPECT_EQ("BUY HALDREX", popup.ItemText(IDC_BUY));

    ClickText(popup, IDC_BUY);
    ClickText(popup, IDC_LINK);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !browser_.Opened().empty(); }));
    EXPECT_EQ("http://www.haldrex-av.example/after\n", browser_.Opened());
    EXPECT_TRUE(popup.Visible());
    EXPECT_TRUE(popup.Process().Running());
}
