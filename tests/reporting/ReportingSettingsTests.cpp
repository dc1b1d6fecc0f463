// The reporting values in the console's settings file: defaults, and what OK
// writes into the file as it is on disk at that moment.
#include "ReportingSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProfileFile.h"
#include "ScratchFolder.h"

namespace {

const char kIdentifier[] = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::string NewIdentifier() { return kIdentifier; }
std::string NoIdentifier() { return std::string(); }

class ReportingSettingsTest : public ::testing::Test {
protected:
    void Write(const std::string& bytes) { ScratchFolder::WriteBytes(path_, bytes); }
    std::string Read() const { return ScratchFolder::ReadBytes(path_); }
    // Hands back Save's own answer, 0 when the file was written and -1 when it could not be. The
    // default maker gives the same identifier on every call, so whole files can be compared.
    int Save(bool enabled, int country, std::string (*identifier)() = NewIdentifier)
    {
        return ReportingSettings::Save(path_.c_str(), enabled, country, identifier);
    }

    // Must stay ahead of path_, which is built from it: members are initialised in the order they
    // are declared.
    ScratchFolder folder_;
    std::string path_ = folder_.File("tolvane.ini");
};

}  // namespace

TEST_F(ReportingSettingsTest, ReadsStoredValuesOrDefaults)
{
    // Without a profile the answers are the same defaults as for a file that lacks the keys:
    // status 1, country 0.
    EXPECT_EQ(1, ReportingSettings::ReadStatus(nullptr));
    EXPECT_EQ(0, ReportingSettings::ReadCountry(nullptr));

    struct Case {
        const char* file;
        int status;
        int country;
    };
    // The third row shows that letter case and a tab before "=" do not matter, the fourth that a
    // value which is not a number gives the default, the last that keys under another section do
    // not count.
    const Case cases[] = {
        {"[Settings]\r\nProduct = x\r\n", 1, 0},
        {"[Settings]\r\nOMBRIX_Status = 0\r\nOMBRIX_Country = 236\r\n", 0, 236},
        {"[settings]\r\nombrix_status\t= 1\r\nombrix_country\t= 237\r\n", 1, 237},
        {"[Settings]\r\nOMBRIX_Status = off\r\nOMBRIX_Country = none\r\n", 1, 0},
        {"[Other]\r\nOMBRIX_Status = 0\r\nOMBRIX_Country = 5\r\n", 1, 0},
    };
    for (const Case& c : cases) {
        Write(c.file);
        ProfilePtr profile(ProfileFile::Load(path_.c_str()));
        // Stops here, because a null profile reads as the defaults and the rows expecting 1 and 0
        // would pass without a loaded file.
        ASSERT_TRUE(profile) << c.file;
        EXPECT_EQ(c.status, ReportingSettings::ReadStatus(profile.get())) << c.file;
        EXPECT_EQ(c.country, ReportingSettings::ReadCountry(profile.get())) << c.file;
    }
}

TEST_F(ReportingSettingsTest, OnWritesCountryStatusAndAFirstIdentifier)
{
    Write("; console\r\n[Settings]\r\nProduct\t= \"Haldrex v4.0\"\r\n\r\n[LangSupport]\r\nIDS_OK = Fine\r\n");
    ASSERT_EQ(0, Save(true, 236));
    // New keys land right below the section header, ahead of Product, as if country, identifier
    // and status were inserted there in turn. The comment, the quoted value and the other section
    // keep their bytes.
    EXPECT_EQ(std::string("; console\r\n[Settings]\r\nOMBRIX_Status\t= 1\r\nOMBRIX_UID\t= ") + kIdentifier +
                  "\r\nOMBRIX_Country\t= 236\r\nProduct\t= \"Haldrex v4.0\"\r\n\r\n[LangSupport]\r\nIDS_OK = Fine\r\n",
              Read());
}

TEST_F(ReportingSettingsTest, AStoredIdentifierIsNeverReplaced)
{
    const std::string longIdentifier(300, 'a');
    struct Case {
        const char* name;
        std::string identifier;
    };
    const Case cases[] = {
        {"standard", "6ba7b810-9dad-11d1-80b4-00c04fd430c8"},
        {"longer than a path", longIdentifier},
        {"not an identifier at all", "x"},
    };
    for (const Case& c : cases) {
        const std::string before = "[Settings]\r\nOMBRIX_UID = " + c.identifier + "\r\nOMBRIX_Country = 3\r\n";
        Write(before);
        ASSERT_EQ(0, Save(true, 4)) << c.name;
        // The identifier line keeps its space before "=", so it was not rewritten; the country
        // line is replaced where it stands and gets a tab.
        EXPECT_EQ("[Settings]\r\nOMBRIX_Status\t= 1\r\nOMBRIX_UID = " + c.identifier + "\r\nOMBRIX_Country\t= 4\r\n",
                  Read())
            << c.name;
    }
}

TEST_F(ReportingSettingsTest, AnEmptyIdentifierIsReplacedByANewOne)
{
    Write("[Settings]\r\nOMBRIX_UID = \"\"\r\n");
    ASSERT_EQ(0, Save(true, 237));
    // The identifier is replaced on its own line, so here it follows the country, whereas a newly
    // added one goes ahead of it.
    EXPECT_EQ(std::string("[Settings]\r\nOMBRIX_Status\t= 1\r\nOMBRIX_Country\t= 237\r\nOMBRIX_UID\t= ") + kIdentifier +
                  "\r\n",
              Read());
}

// The identifier maker may be missing or fail (an empty answer): the choice
// is saved all the same, without an identifier.
TEST_F(ReportingSettingsTest, NoIdentifierIsWrittenWhenNoneCanBeMade)
{
    const struct {
        const char* name;
        // The nullptr row becomes an empty std::function; calling that would throw, so Save has to
        // test it first.
        std::function<std::string()> maker;
    } cases[] = {
        {"maker answers nothing", NoIdentifier},
        {"no maker at all", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("[Settings]\r\n");
        ASSERT_EQ(0, ReportingSettings::Save(path_.c_str(), true, 1, c.maker));
        EXPECT_EQ("[Settings]\r\nOMBRIX_Status\t= 1\r\nOMBRIX_Country\t= 1\r\n", Read());
    }
}

// Off touches the status alone, whatever else the file holds or lacks, and
// never asks for an identifier.
TEST_F(ReportingSettingsTest, OffWritesOnlyTheStatus)
{
    // The status is rewritten in place, added below an existing header, or given a new section
    // after a blank line at the end.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"[Settings]\r\nOMBRIX_Country = 12\r\nOMBRIX_UID = keep-me\r\nOMBRIX_Status = 1\r\n",
         "[Settings]\r\nOMBRIX_Country = 12\r\nOMBRIX_UID = keep-me\r\nOMBRIX_Status\t= 0\r\n"},
        {"[Settings]\r\nProduct = x\r\n", "[Settings]\r\nOMBRIX_Status\t= 0\r\nProduct = x\r\n"},
        {"; no section yet\r\n", "; no section yet\r\n\r\n[Settings]\r\nOMBRIX_Status\t= 0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Write(c.before);
        int asked = 0;
        ASSERT_EQ(0, ReportingSettings::Save(path_.c_str(), false, 7, [&asked] {
            ++asked;
            return std::string(kIdentifier);
        }));
        EXPECT_EQ(c.after, Read());
        EXPECT_EQ(0, asked);
    }
}

TEST_F(ReportingSettingsTest, AStoredIdentifierIsNotAskedFor)
{
    Write("[Settings]\r\nOMBRIX_UID = kept\r\n");
    int asked = 0;
    ASSERT_EQ(0, ReportingSettings::Save(path_.c_str(), true, 9, [&asked] {
        ++asked;
        return std::string(kIdentifier);
    }));
    // The file alone could not show this: a maker that was asked and its answer dropped would
    // leave the same bytes.
    EXPECT_EQ(0, asked);
}

TEST_F(ReportingSettingsTest, AFileThatCannotBeWrittenAnswersMinusOneAndStaysAsItWas)
{
    const std::string before = "[Settings]\r\nOMBRIX_Status = 1\r\n";
    Write(before);
    ScratchFolder::SetReadOnly(path_, true);
    // EXPECT does not leave the test, so the read-only mark is cleared below even after a wrong
    // answer.
    EXPECT_EQ(-1, Save(false, 0));
    ScratchFolder::SetReadOnly(path_, false);
    EXPECT_EQ(before, Read());
}

TEST_F(ReportingSettingsTest, AMissingFileIsNotCreated)
{
    // Nothing was written beforehand, so path_ names a file that does not exist.
    EXPECT_EQ(-1, Save(true, 5));
    EXPECT_FALSE(ScratchFolder::Exists(path_));
}
