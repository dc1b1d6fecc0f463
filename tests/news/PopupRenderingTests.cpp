// How the popup draws a news item, read from the screen: the texts of the
// three labels in their colours and weights, underlines, mnemonic prefixes and
// the body cut at its label's lower edge; the purchase link's look.
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include "MouseInput.h"
#include "NewsInstall.h"
#include "PopupProcess.h"
#include "ScreenImage.h"
#include "news/resource.h"

namespace {

const int32_t kTime = 1600000000;
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

using Ink = std::set<std::pair<int, int>>;

// One news item per test, in a fresh popup, read from the screen once shown.
class PopupRenderingTest : public ::testing::Test {
protected:
    void SetUp() override { MouseInput::MoveTo(POINT{200, 200}); }

    void Show(const std::string& news)
    {
        install_.WriteNews(news, kTime);
        install_.WritePicture();
        popup_.reset(new PopupProcess(install_));
        ASSERT_TRUE(popup_->Ready());
        popup_->Check(PopupProcess::kFirstCheck);
        ASSERT_TRUE(popup_->Visible());
        popup_->WaitUntilSettled();
        screen_.reset(new ScreenImage(popup_->WindowRect()));
    }

    RECT Label(int id) const { return popup_->ItemRect(id); }
    int Count(int id, COLORREF color) const { return screen_->Count(Label(id), color); }
    int InkCount(int id) const { return static_cast<int>(InkOf(id).size()); }

    // The label's ink in the header's height (one line), relative to its top-left corner.
    Ink InkOf(int id) const
    {
        const RECT header = Label(IDC_HEADER);
        const RECT label = Label(id);
        Ink ink;
        for (int y = 0; y < header.bottom - header.top; ++y) {
            for (int x = 0; x < label.right - label.left; ++x) {
                if (screen_->At(label.left + x, label.top + y) != kWhite) ink.insert({x, y});
            }
        }
        return ink;
    }

    // Every ink pixel of the label is the colour or, at the smoothed edges of
    // the letters, a blend of it with the white face.
    bool AllInkIsShadeOf(int id, COLORREF color) const
    {
        const RECT label = Label(id);
        for (int y = label.top; y < label.bottom; ++y) {
            for (int x = label.left; x < label.right; ++x) {
                if (!IsShadeOf(screen_->At(x, y), color)) return false;
            }
        }
        return true;
    }

    static bool IsShadeOf(COLORREF pixel, COLORREF color)
    {
        const int pixelParts[] = {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
        const int colorParts[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
        // How far from white toward the colour, in the part where the colour is darkest.
        int widest = 0;
        for (int i = 1; i < 3; ++i) widest = colorParts[i] < colorParts[widest] ? i : widest;
        const double share = (255.0 - pixelParts[widest]) / (255.0 - colorParts[widest]);
        for (int i = 0; i < 3; ++i) {
            const double expected = 255.0 - share * (255.0 - colorParts[i]);
            if (pixelParts[i] < expected - 3 || pixelParts[i] > expected + 3) return false;
        }
        return true;
    }

    static std::string Section(const char* name, const std::string& lines)
    {
        return "[" + std::string(name) + "]\r\n" + lines;
    }

    NewsInstall install_;
    std::unique_ptr<PopupProcess> popup_;
    std::unique_ptr<ScreenImage> screen_;
};

bool Contains(const Ink& outer, const Ink& inner)
{
    for (const auto& point : inner) {
        if (!outer.count(point)) return false;
    }
    return true;
}

Ink Without(const Ink& ink, const Ink& removed)
{
    Ink rest;
    for (const auto& point : ink) {
        if (!removed.count(point)) rest.insert(point);
    }
    return rest;
}

int LowestRow(const Ink& ink)
{
    int row = -1;
    for (const auto& point : ink) row = point.second > row ? point.second : row;
    return row;
}

}  // namespace

TEST_F(PopupRenderingTest, MissingKeysShowTheDefaultTextThreeTimesInBlack)
{
    Show("; nothing but a comment\r\n");
    for (int id : {IDC_HEADER, IDC_BODY, IDC_LINK}) {
        SCOPED_TRACE(id);
        EXPECT_EQ("Haldrex Virus Information", popup_->ItemText(id));
        EXPECT_GT(Count(id, kBlack), 40);
        EXPECT_TRUE(AllInkIsShadeOf(id, kBlack));
    }
    // Same text, same font, normal weight, no underline: the same pixels.
    EXPECT_EQ(InkOf(IDC_HEADER), InkOf(IDC_BODY));
    EXPECT_EQ(InkOf(IDC_HEADER), InkOf(IDC_LINK));
}

TEST_F(PopupRenderingTest, ColourIsAWindowsColourValue)
{
    Show(Section("Header", "Text=Red text\r\nColor=255\r\n") + Section("Body", "Text=Blue text\r\nColor=16711680\r\n") +
         Section("Link", "Text=Green text\r\nColor=32768\r\n"));
    const struct {
        int id;
        COLORREF color;
    } kCases[] = {{IDC_HEADER, RGB(255, 0, 0)}, {IDC_BODY, RGB(0, 0, 255)}, {IDC_LINK, RGB(0, 128, 0)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        EXPECT_GT(Count(c.id, c.color), 20);
        EXPECT_TRUE(AllInkIsShadeOf(c.id, c.color));
    }
}

TEST_F(PopupRenderingTest, AnyBoldOtherThanZeroIsBold)
{
    Show(Section("Header", "Text=Weighty words\r\nBold=256\r\n") + Section("Body", "Text=Weighty words\r\nBold=0\r\n") +
         Section("Link", "Text=Weighty words\r\nBold=2\r\n"));
    EXPECT_GT(InkCount(IDC_HEADER), InkCount(IDC_BODY) + 10);
    EXPECT_EQ(InkOf(IDC_HEADER), InkOf(IDC_LINK));
}

TEST_F(PopupRenderingTest, OnlyTheLowestByteOfUnderlinedCounts)
{
    Show(Section("Header", "Text=Lines below\r\nUnderlined=256\r\n") +
         Section("Body", "Text=Lines below\r\nUnderlined=0\r\n") + Section("Link", "Text=Lines below\r\nUnderlined=1\r\n"));
    const Ink plain = InkOf(IDC_BODY);
    EXPECT_EQ(plain, InkOf(IDC_HEADER));
    // The underline: ink below the letters, nearly as wide as the text.
    const Ink underline = Without(InkOf(IDC_LINK), plain);
    EXPECT_TRUE(Contains(InkOf(IDC_LINK), plain));
    EXPECT_GT(underline.size(), 20u);
    for (const auto& point : underline) EXPECT_GT(point.second, LowestRow(plain));
}

TEST_F(PopupRenderingTest, EmptyTextShowsNothing)
{
    Show(Section("Header", "Text=\r\n") + Section("Link", "Text=   \r\n"));
    EXPECT_EQ("", popup_->ItemText(IDC_HEADER));
    EXPECT_EQ("", popup_->ItemText(IDC_LINK));
    EXPECT_TRUE(InkOf(IDC_HEADER).empty());
    EXPECT_TRUE(InkOf(IDC_LINK).empty());
    EXPECT_EQ("Haldrex Virus Information", popup_->ItemText(IDC_BODY));
}

TEST_F(PopupRenderingTest, SingleAmpersandIsHiddenAndUnderlinesTheNextLetter)
{
    Show(Section("Header", "Text=&Abc\r\n") + Section("Body", "Text=Abc\r\n"));
    const Ink plain = InkOf(IDC_BODY);
    const Ink prefixed = InkOf(IDC_HEADER);
    ASSERT_FALSE(plain.empty());
    EXPECT_TRUE(Contains(prefixed, plain));
    const Ink underline = Without(prefixed, plain);
    ASSERT_FALSE(underline.empty());

    // Under the first letter only: its columns run from the leftmost ink to
    // the first column without ink.
    auto columnHasInk = [&](int x) {
        for (const auto& point : plain) {
            if (point.first == x) return true;
        }
        return false;
    };
    int left = plain.begin()->first;
    for (const auto& point : plain) left = point.first < left ? point.first : left;
    int right = left;
    while (columnHasInk(right + 1)) ++right;
    for (const auto& point : underline) {
        EXPECT_GE(point.first, left - 1);
        EXPECT_LE(point.first, right + 1);
        EXPECT_GT(point.second, LowestRow(plain));
    }
}

// "&&" shows one "&", not underlined: one glyph in the header, two side by
// side in the body, the body's first one the header's own.
TEST_F(PopupRenderingTest, TwoAmpersandsShowOne)
{
    Show(Section("Header", "Text=&&\r\n") + Section("Body", "Text=&&&&\r\n"));
    // Runs of neighbouring columns with ink: one per glyph.
    auto glyphs = [](const Ink& ink) {
        std::set<int> columns;
        for (const auto& point : ink) columns.insert(point.first);
        int runs = 0;
        for (int x : columns) runs += columns.count(x - 1) ? 0 : 1;
        return runs;
    };
    const Ink header = InkOf(IDC_HEADER);
    const Ink body = InkOf(IDC_BODY);
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(1, glyphs(header));
    EXPECT_EQ(2, glyphs(body));
    EXPECT_TRUE(Contains(body, header));
    EXPECT_EQ(2 * header.size(), body.size()) << "no underline";
}

TEST_F(PopupRenderingTest, LongBodyIsCutAtTheLabelsLowerEdge)
{
    std::string words;
    while (words.size() < 3000) words += "words of a long news body ";
    Show(Section("Body", "Text=" + words + "\r\n"));
    EXPECT_EQ(2047u, popup_->ItemText(IDC_BODY).size());

    const RECT body = Label(IDC_BODY);
    EXPECT_GE(screen_->InkRowBands(body, kWhite), 6);
    const RECT ink = screen_->InkBounds(body, kWhite);
    EXPECT_GE(ink.bottom, body.bottom - 14);
    // Nothing spills below it, down to the link.
    const RECT gap = {body.left, body.bottom, body.right, Label(IDC_LINK).top};
    ASSERT_LT(gap.top, gap.bottom);
    const RECT spilled = screen_->InkBounds(gap, kWhite);
    EXPECT_TRUE(IsRectEmpty(&spilled));
}
