// Labels and links on the screen: colours, cursor, wrapping, what the shell is
// asked to open.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include "GalleryMessages.h"
#include "GalleryProcess.h"
#include "MouseInput.h"
#include "ScreenImage.h"
#include "WindowProbe.h"
#include "resource.h"

using namespace GalleryMessages;

namespace {

// Runs the gallery as a separate process, drives it with mouse input and judges it by the pixels
// and cursor on the screen. What a link opens is seen through a browser setting in the registry
// that points at a recording script, whose log the tests read back. The gallery and the browser
// work on their own time, so the tests poll for a change or wait until the gallery has settled
// before they compare.
const COLORREF kWhite = RGB(255, 255, 255);

// Points the shell's web browser at the recording script for the life of the
// object, and puts the previous setting back afterwards.
class BrowserRecorder {
public:
    // Deletes the log of an earlier run, so that Opened() starts out empty, and reads the old
    // setting before overwriting it, as the destructor needs it.
    BrowserRecorder(const std::string& script, const std::string& log) : log_(WindowsPath(log))
    {
        DeleteFileA(log_.c_str());
        RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
        DWORD size = sizeof(previous_);
        DWORD type = 0;
        hadPrevious_ = RegQueryValueExA(key_, "Browsers", nullptr, &type, reinterpret_cast<BYTE*>(previous_),
                                        &size) == ERROR_SUCCESS;
        // The size of a REG_SZ value counts the terminating null, hence the + 1.
        RegSetValueExA(key_, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(script.c_str()),
                       static_cast<DWORD>(script.size() + 1));
    }
    // Writes the saved value back, or deletes the value if there was none before, so that no
    // setting pointing at the script stays behind.
    ~BrowserRecorder()
    {
        if (hadPrevious_) {
            RegSetValueExA(key_, "Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_),
                           static_cast<DWORD>(strlen(previous_) + 1));
        } else {
            RegDeleteValueA(key_, "Browsers");
        }
        RegCloseKey(key_);
        DeleteFileA(log_.c_str());
    }
    // A copy would restore the setting and close the same key a second time.
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;

    // Reads the whole log anew on each call. A log that does not exist yet gives an empty string,
    // which is what the polling tests wait to see change.
    std::string Opened() const
    {
        std::ifstream file(log_);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    static constexpr const char* kKey = "Software\\Wine\\WineBrowser";
    // The Unix path of the log as seen through the drive that maps the root.
    static std::string WindowsPath(std::string path)
    {
        // For example, "/tmp/links.log" becomes "Z:\tmp\links.log".
        for (char& c : path) c = c == '/' ? '\\' : c;
        return "Z:" + path;
    }

    std::string log_;
    HKEY key_ = nullptr;
    char previous_[1024] = "";
    bool hadPrevious_ = false;
};

// The test's own arguments (the recording script, its log), GoogleTest's flags left out.
std::string Argument(int index)
{
    // The index counts from 1 and skips flags: with "--gtest_color=no record.sh out.log",
    // Argument(2) passes over the flag, counts down to 1 at record.sh and returns out.log at 0.
    // Too few arguments give an empty string.
    for (int i = 1; i < __argc; ++i) {
        if (strncmp(__argv[i], "--", 2) == 0) continue;
        if (--index == 0) return __argv[i];
    }
    return "";
}

int CountIn(const GalleryProcess& gallery, int id, COLORREF color)
{
    // Takes a new picture of the screen on each call, so it can be used inside a polling
    // condition.
    const RECT rect = gallery.ItemRect(id);
    return ScreenImage(rect).Count(rect, color);
}

}  // namespace

TEST(LinkLabel, PlainLabelKeepsItsColourAndCursor)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const RECT label = gallery.ItemRect(IDC_LBL_PLAIN);
    // Taken before the mouse moves onto the label, as the reference for both later comparisons.
    ScreenImage before(label);
    MouseInput::MoveTo(label.left + 5, (label.top + label.bottom) / 2);
    gallery.WaitUntilSettled();
    EXPECT_TRUE(ScreenImage(label).SameAs(before));
    EXPECT_EQ(0u, gallery.ShownCursor() & kCursorIsSystemHand);
    MouseInput::MoveTo(MouseInput::ParkingPoint());
    gallery.WaitUntilSettled();
    EXPECT_TRUE(ScreenImage(label).SameAs(before));
}

TEST(LinkLabel, LinkShowsHoverThenVisitedColourAndOpensTheWebAddress)
{
    // Declared before the gallery, so the setting is in place when the gallery starts and is put
    // back only after the gallery object is destroyed.
    BrowserRecorder browser(Argument(1), Argument(2));
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const RECT link = gallery.ItemRect(IDC_LNK_WEB);
    const POINT onText = {link.left + 8, (link.top + link.bottom) / 2};
    EXPECT_GT(CountIn(gallery, IDC_LNK_WEB, kLinkNormal), 5);

    MouseInput::MoveTo(onText);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return CountIn(gallery, IDC_LNK_WEB, kLinkHover) > 5; }, 3000));
    EXPECT_NE(0u, gallery.ShownCursor() & kCursorIsSystemHand);

    MouseInput::Click(onText);
    // The script runs outside this process, so its log is polled for up to 10 seconds.
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !browser.Opened().empty(); }, 10000));
    EXPECT_EQ("http://www.example.com/haldrex\n", browser.Opened());
    EXPECT_EQ(TRUE, gallery.Send(kIsVisited, IDC_LNK_WEB));
    gallery.WaitUntilSettled();
    EXPECT_GT(CountIn(gallery, IDC_LNK_WEB, kLinkHover), 5);  // still under the mouse
    // The link already counts as visited, but the hover colour wins as long as the mouse is over
    // it.
    EXPECT_EQ(0, CountIn(gallery, IDC_LNK_WEB, kLinkVisited));

    MouseInput::MoveTo(MouseInput::ParkingPoint());
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return CountIn(gallery, IDC_LNK_WEB, kLinkVisited) > 5; }, 3000));
    // The poll ends as soon as six visited pixels appear; settling first keeps a half-finished
    // repaint out of the zero counts below.
    gallery.WaitUntilSettled();
    EXPECT_EQ(0, CountIn(gallery, IDC_LNK_WEB, kLinkHover));
    EXPECT_EQ(0, CountIn(gallery, IDC_LNK_WEB, kLinkNormal));
}

TEST(LinkLabel, OnlyWebAddressesAreOpenedButEveryUsedLinkIsVisited)
{
    BrowserRecorder browser(Argument(1), Argument(2));
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    // The "ftp://" target first: had it gone to the shell, the browser would
    // have recorded it before the bare host name that follows.
    const RECT unsafe = gallery.ItemRect(IDC_LNK_UNSAFE);
    MouseInput::Click(POINT{unsafe.left + 8, (unsafe.top + unsafe.bottom) / 2});
    const RECT bare = gallery.ItemRect(IDC_LNK_BARE);
    MouseInput::Click(POINT{bare.left + 8, (bare.top + bare.bottom) / 2});
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !browser.Opened().empty(); }, 10000));
    MouseInput::MoveTo(MouseInput::ParkingPoint());
    gallery.WaitUntilSettled();
    // Comparing the whole log also shows that the first click added no line of its own.
    EXPECT_EQ("http://example.org/news\n", browser.Opened());
    EXPECT_EQ(TRUE, gallery.Send(kIsVisited, IDC_LNK_UNSAFE));
    EXPECT_EQ(TRUE, gallery.Send(kIsVisited, IDC_LNK_BARE));
    // This link was not clicked, so being visited must belong to the single link and not to all of
    // them.
    EXPECT_EQ(FALSE, gallery.Send(kIsVisited, IDC_LNK_WEB));
    EXPECT_GT(CountIn(gallery, IDC_LNK_UNSAFE, kLinkVisited), 5);
}

TEST(LinkLabel, CentredImageStyleDrawsOneCentredLineOtherLabelsWrap)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    ScreenImage screen(gallery.Client());
    const RECT wrap = gallery.ItemRect(IDC_LBL_WRAP);
    // Without a picture the face is white, so whatever differs from it counts as ink; wrapped text
    // shows as at least two separate bands of rows.
    EXPECT_GE(screen.InkRowBands(wrap, kWhite), 2);

    const RECT centred = gallery.ItemRect(IDC_LBL_CENTER);
    EXPECT_EQ(1, screen.InkRowBands(centred, kWhite));
    const RECT ink = screen.InkBounds(centred, kWhite);
    const int inkMiddle = (ink.top + ink.bottom) / 2;
    const int labelMiddle = (centred.top + centred.bottom) / 2;
    // The ink's middle depends on the letters' shapes, so it may lie up to 3 pixels from the
    // label's middle.
    EXPECT_LE(std::abs(inkMiddle - labelMiddle), 3);
}

TEST(LinkLabel, IconStaticIsStillPaintedByTheSystem)
{
    GalleryProcess gallery("/picture:none");
    ASSERT_TRUE(gallery.Ready());
    const RECT icon = gallery.ItemRect(IDC_LBL_ICON);
    // More than half of a 32 by 32 icon, 512 pixels, must have the icon's colour; the next check
    // takes the pixel at its middle, 16 in from the corner.
    EXPECT_GT(CountIn(gallery, IDC_LBL_ICON, RGB(255, 0, 255)), 32 * 32 / 2);
    EXPECT_EQ(RGB(255, 0, 255), ScreenImage::Pixel(icon.left + 16, icon.top + 16));
}
