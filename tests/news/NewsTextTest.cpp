// What news.txt says about the texts of a news item, read through a reader
// that answers the platform's way: a missing key gives its default, a text is
// cut to the buffer it is read into.
#include "NewsText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const char kVendor[] = "engine.vendor.example";

class FakeNewsFile : public NewsText::Reader {
public:
    std::map<std::string, std::string> values;   // "Section/Key" -> value as written

    void Set(const std::string& section, const std::string& key, const std::string& value)
    {
        values[section + "/" + key] = value;
    }
    int Number(const char* section, const char* key, int fallback) override
    {
        const auto found = values.find(std::string(section) + "/" + key);
        return found == values.end() ? fallback : std::stoi(found->second);
    }
    std::string Text(const char* section, const char* key, const char* fallback, int size) override
    {
        const auto found = values.find(std::string(section) + "/" + key);
        const std::string text = found == values.end() ? fallback : found->second;
        return text.substr(0, static_cast<size_t>(size - 1));
    }
};

TEST(NewsTextTest, MissingKeysGiveTheDefaultTextThreeTimesPlainAndBlack)
{
    FakeNewsFile file;
    const NewsText::Item item = NewsText::Read(file, kVendor);
    for (const NewsText::Label* label : {&item.header, &item.body, &item.link}) {
        EXPECT_EQ("Haldrex Virus Information", label->text);
        EXPECT_FALSE(label->bold);
        EXPECT_FALSE(label->underline);
        EXPECT_EQ(0u, label->color);
    }
    EXPECT_EQ(kVendor, item.url);
}

// Each section's keys reach its own label, and "URL" is read from "Link" alone.
TEST(NewsTextTest, EachSectionFeedsItsOwnLabel)
{
    FakeNewsFile file;
    file.Set("Header", "Text", "head");
    file.Set("Header", "Color", "255");        // red
    file.Set("Body", "Text", "");              // present and empty: no default
    file.Set("Body", "Bold", "1");
    file.Set("Body", "Color", "16711680");     // blue
    file.Set("Link", "Text", "more");
    file.Set("Link", "Underlined", "1");
    file.Set("Link", "Color", "-1");
    file.Set("Body", "URL", "http://body.example");
    file.Set("Header", "URL", "http://header.example");
    NewsText::Item item = NewsText::Read(file, kVendor);
    EXPECT_EQ("head", item.header.text);
    EXPECT_EQ(255u, item.header.color);
    EXPECT_FALSE(item.header.bold);
    EXPECT_EQ("", item.body.text);
    EXPECT_TRUE(item.body.bold);
    EXPECT_FALSE(item.body.underline);
    EXPECT_EQ(16711680u, item.body.color);
    EXPECT_EQ("more", item.link.text);
    EXPECT_TRUE(item.link.underline);
    EXPECT_FALSE(item.link.bold);
    EXPECT_EQ(0xFFFFFFFFu, item.link.color);
    EXPECT_EQ(kVendor, item.url);

    file.Set("Link", "URL", "http://link.example/a");
    item = NewsText::Read(file, kVendor);
    EXPECT_EQ("http://link.example/a", item.url);
}

// Every "Bold" other than 0 is bold; of "Underlined" only the lowest byte counts.
TEST(NewsTextTest, BoldIsAnyNumberButZeroUnderlinedOnlyItsLowestByte)
{
    const struct {
        const char* value;
        bool bold;
        bool underline;
    } cases[] = {
        {"0", false, false}, {"1", true, true},     {"2", true, true},    {"255", true, true},
        {"256", true, false}, {"257", true, true},  {"512", true, false}, {"-1", true, true},
        {"-256", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        FakeNewsFile file;
        file.Set("Header", "Bold", c.value);
        file.Set("Header", "Underlined", c.value);
        const NewsText::Label label = NewsText::ReadLabel(file, "Header");
        EXPECT_EQ(c.bold, label.bold);
        EXPECT_EQ(c.underline, label.underline);
    }
}

TEST(NewsTextTest, TextsAreCutToTheirBuffer)
{
    FakeNewsFile file;
    const std::string longText(3000, 't');
    file.Set("Body", "Text", longText);
    file.Set("Link", "URL", longText);
    const NewsText::Item item = NewsText::Read(file, kVendor);
    EXPECT_EQ(std::string(2047, 't'), item.body.text);
    EXPECT_EQ(std::string(2047, 't'), item.url);
}

}  // namespace
