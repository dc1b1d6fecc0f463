// The window-free trust decisions that Wine cannot show with real owners,
// rights and tokens: who owns a pending file of the system folder, who may
// write to a product folder, and as whom a module is started again.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "FolderRights.h"
#include "PendingOwner.h"
#include "RestartIdentity.h"
#include "SidText.h"

namespace {

typedef std::vector<unsigned char> Bytes;

void PutWord(Bytes* bytes, unsigned value)
{
    bytes->push_back(static_cast<unsigned char>(value & 0xFF));
    bytes->push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void PutDword(Bytes* bytes, uint32_t value)
{
    PutWord(bytes, value & 0xFFFF);
    PutWord(bytes, value >> 16);
}

Bytes Sid(uint64_t authority, const std::vector<uint32_t>& subAuthorities)
{
    Bytes bytes = {1, static_cast<unsigned char>(subAuthorities.size())};
    for (int shift = 40; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>((authority >> shift) & 0xFF));
    for (uint32_t part : subAuthorities)
        PutDword(&bytes, part);
    return bytes;
}

struct Ace {
    unsigned char type;
    unsigned char flags;
    uint32_t mask;
    Bytes sid;
};

Bytes Acl(const std::vector<Ace>& aces)
{
    Bytes body;
    for (const Ace& ace : aces) {
        body.push_back(ace.type);
        body.push_back(ace.flags);
        PutWord(&body, static_cast<unsigned>(8 + ace.sid.size()));
        PutDword(&body, ace.mask);
        body.insert(body.end(), ace.sid.begin(), ace.sid.end());
    }
    Bytes acl = {2, 0};
    PutWord(&acl, static_cast<unsigned>(8 + body.size()));
    PutWord(&acl, static_cast<unsigned>(aces.size()));
    PutWord(&acl, 0);
    acl.insert(acl.end(), body.begin(), body.end());
    return acl;
}

const Bytes kEveryone = Sid(1, {0});
const Bytes kUsers = Sid(5, {32, 545});
const Bytes kAuthenticated = Sid(5, {11});
const Bytes kInteractive = Sid(5, {4});
const Bytes kAdministrators = Sid(5, {32, 544});
const Bytes kSystem = Sid(5, {18});
const Bytes kCreatorOwner = Sid(3, {0});
const Bytes kSomeUser = Sid(5, {21, 1004336348, 1177238915, 682003330, 1001});

TEST(SidText, ReadsIdentifiersWithinTheirBytes)
{
    EXPECT_EQ("S-1-5-32-544", SidText::FromBytes(kAdministrators.data(), kAdministrators.size()));
    EXPECT_EQ("S-1-1-0", SidText::FromBytes(kEveryone.data(), kEveryone.size()));
    EXPECT_EQ("S-1-5-21-1004336348-1177238915-682003330-1001", SidText::FromBytes(kSomeUser.data(), kSomeUser.size()));
    // Sub-authorities above 2^31 stay unsigned.
    const Bytes installer = Sid(5, {80, 956008885, 3418522649u, 1831038044, 1853292631, 2271478464u});
    EXPECT_EQ("S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
              SidText::FromBytes(installer.data(), installer.size()));
    // An authority of the upper bytes is read big-endian.
    const Bytes wide = Sid(0x010000000000ull, {7});
    EXPECT_EQ("S-1-1099511627776-7", SidText::FromBytes(wide.data(), wide.size()));

    // Cut short, wrong revision, too many parts, nothing at all.
    EXPECT_EQ("", SidText::FromBytes(kAdministrators.data(), kAdministrators.size() - 1));
    Bytes badRevision = kSystem;
    badRevision[0] = 2;
    EXPECT_EQ("", SidText::FromBytes(badRevision.data(), badRevision.size()));
    Bytes tooMany = kSystem;
    tooMany[1] = 16;
    tooMany.resize(8 + 64, 0);
    EXPECT_EQ("", SidText::FromBytes(tooMany.data(), tooMany.size()));
    EXPECT_EQ("", SidText::FromBytes(nullptr, 12));
    EXPECT_EQ(0u, SidText::Length(kSystem.data(), 7));
    EXPECT_EQ(12u, SidText::Length(kSystem.data(), 40));
    // Fifteen parts are the most an identifier has.
    const Bytes most = Sid(5, std::vector<uint32_t>(15, 1));
    EXPECT_EQ(most.size(), SidText::Length(most.data(), most.size()));
}

TEST(PendingOwner, OnlyAdministratorsOwnersAreTakenOnNt)
{
    using Decision = PendingOwner::Decision;
    const struct {
        bool windowsNt;
        bool known;
        const char* owner;
        Decision decision;
    } cases[] = {
        {true, true, "S-1-5-32-544", Decision::Take},
        {true, true, "S-1-5-18", Decision::Take},
        {true, true, "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", Decision::Take},
        // An administrator's own account, a user, the users' groups, a look-alike of the installer.
        {true, true, "S-1-5-21-1004336348-1177238915-682003330-500", Decision::NotAdministrator},
        {true, true, "S-1-5-21-1004336348-1177238915-682003330-1001", Decision::NotAdministrator},
        {true, true, "S-1-5-32-545", Decision::NotAdministrator},
        {true, true, "S-1-1-0", Decision::NotAdministrator},
        {true, true, "S-1-5-32-5440", Decision::NotAdministrator},
        {true, true, "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478465", Decision::NotAdministrator},
        {true, true, "S-1-5-80-956008885-3418522649-1831038044-1853292631", Decision::NotAdministrator},
        {true, true, "", Decision::OwnerUnknown},
        {true, false, "S-1-5-32-544", Decision::OwnerUnknown},
        // Windows 9x: no owners, taken as before.
        {false, false, "", Decision::Take},
        {false, true, "S-1-5-32-545", Decision::Take},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.decision, PendingOwner::Decide(c.windowsNt, c.known, c.owner)) << c.owner << " nt " << c.windowsNt;
}

TEST(FolderRights, AccessListsAreReadWithinTheirBounds)
{
    const Bytes acl = Acl({{0, 0, 0x1F01FF, kAdministrators}, {1, 0x3, 0x2, kUsers}, {0x11, 0, 0x1, kSystem}});
    std::vector<FolderRights::Entry> entries;
    ASSERT_TRUE(FolderRights::ParseAcl(acl.data(), acl.size(), &entries));
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(FolderRights::Entry::Allow, entries[0].kind);
    EXPECT_EQ(0x1F01FFul, entries[0].mask);
    EXPECT_EQ("S-1-5-32-544", entries[0].sid);
    EXPECT_EQ(FolderRights::Entry::Deny, entries[1].kind);
    EXPECT_EQ(0x3, entries[1].flags);
    EXPECT_EQ("S-1-5-32-545", entries[1].sid);
    // A kind the rule does not know is kept, but grants nothing.
    EXPECT_EQ(FolderRights::Entry::Other, entries[2].kind);
    EXPECT_EQ("", entries[2].sid);

    // Damaged lists: cut short, an entry larger than the list, a count beyond the entries.
    EXPECT_FALSE(FolderRights::ParseAcl(acl.data(), acl.size() - 1, &entries));
    Bytes bigEntry = acl;
    bigEntry[8 + 2] = 0xF0;
    EXPECT_FALSE(FolderRights::ParseAcl(bigEntry.data(), bigEntry.size(), &entries));
    Bytes moreCounted = acl;
    moreCounted[4] = 4;
    EXPECT_FALSE(FolderRights::ParseAcl(moreCounted.data(), moreCounted.size(), &entries));
    Bytes zeroSized = acl;
    zeroSized[8 + 2] = 0;
    zeroSized[8 + 3] = 0;
    EXPECT_FALSE(FolderRights::ParseAcl(zeroSized.data(), zeroSized.size(), &entries));
    // A grant too short to hold its mask, and bytes too few for the list's header.
    Bytes noMask = Acl({});
    noMask[2] = 8 + 4;
    noMask[4] = 1;
    noMask.insert(noMask.end(), {0, 0, 4, 0});
    EXPECT_FALSE(FolderRights::ParseAcl(noMask.data(), noMask.size(), &entries));
    // An entry of a kind the rule does not know still needs its header; an
    // entry must end within the list even where more bytes follow it.
    Bytes zeroOther = acl;
    zeroOther[8 + 24 + 24 + 2] = 0;
    EXPECT_FALSE(FolderRights::ParseAcl(zeroOther.data(), zeroOther.size(), &entries));
    Bytes pastList = acl;
    pastList[2] = static_cast<unsigned char>(acl.size() - 4);
    pastList.resize(acl.size() + 16, 0);
    EXPECT_FALSE(FolderRights::ParseAcl(pastList.data(), pastList.size(), &entries));
    const Bytes headerOnly = {2, 0, 8, 0};
    EXPECT_FALSE(FolderRights::ParseAcl(headerOnly.data(), headerOnly.size(), &entries));
    // Sizes beyond 255 bytes: a list of many users' entries, the last one a grant to Users.
    std::vector<Ace> many(12, Ace{0, 0, 0x1F01FF, kSomeUser});
    many.push_back(Ace{0, 0, 0x2, kUsers});
    const Bytes large = Acl(many);
    ASSERT_GT(large.size(), 255u);
    ASSERT_TRUE(FolderRights::ParseAcl(large.data(), large.size(), &entries));
    ASSERT_EQ(13u, entries.size());
    EXPECT_EQ("S-1-5-32-545", entries[12].sid);
    // An empty list grants nobody anything.
    const Bytes empty = Acl({});
    EXPECT_TRUE(FolderRights::ParseAcl(empty.data(), empty.size(), &entries));
    EXPECT_TRUE(entries.empty());
}

TEST(FolderRights, FoldersOrdinaryUsersMayWriteToAreNotTrusted)
{
    using Verdict = FolderRights::Verdict;
    // The rights of a program folder as Windows sets them: administrators and
    // the system change it, users read and run.
    const std::vector<Ace> programFolder = {{0, 0, 0x1F01FF, kAdministrators},
                                            {0, 0, 0x1F01FF, kSystem},
                                            {0, 0, 0x1200A9, kUsers},
                                            {0, 0xB, 0x10000000, kCreatorOwner},
                                            {0, 0xB, 0xA0000000, kUsers}};
    const struct {
        const char* name;
        std::vector<Ace> aces;
        Verdict verdict;
        const char* why;
    } cases[] = {
        {"program folder", programFolder, Verdict::Trusted, ""},
        {"the owner's own account may write", {{0, 0, 0x1F01FF, kSomeUser}, {0, 0, 0x1200A9, kEveryone}},
         Verdict::Trusted, ""},
        {"users add files", {{0, 0, 0x1200A9 | 0x2, kUsers}}, Verdict::UsersMayWrite, "S-1-5-32-545 0x1200ab"},
        {"everyone adds folders", {{0, 0, 0x4, kEveryone}}, Verdict::UsersMayWrite, "S-1-1-0 0x4"},
        {"authenticated users delete children", {{0, 0, 0x40, kAuthenticated}}, Verdict::UsersMayWrite,
         "S-1-5-11 0x40"},
        {"interactive users change the rights", {{0, 0, 0x40000, kInteractive}}, Verdict::UsersMayWrite,
         "S-1-5-4 0x40000"},
        {"users take ownership", {{0, 0, 0x80000, kUsers}}, Verdict::UsersMayWrite, "S-1-5-32-545 0x80000"},
        {"users generic write", {{0, 0, 0x40000000, kUsers}}, Verdict::UsersMayWrite, "S-1-5-32-545 0x40000000"},
        {"everyone generic all", {{0, 0, 0x10000000, kEveryone}}, Verdict::UsersMayWrite, "S-1-1-0 0x10000000"},
        {"a callback entry grants too", {{9, 0, 0x2, kUsers}}, Verdict::UsersMayWrite, "S-1-5-32-545 0x2"},
        // Inherited by what is made inside only, not the folder itself.
        {"inherit-only grant", {{0, 0x08 | 0x03, 0x1F01FF, kUsers}}, Verdict::Trusted, ""},
        // Inherited by subfolders as well as applying to the folder itself.
        {"container-inherit grant", {{0, 0x02, 0x2, kUsers}}, Verdict::UsersMayWrite, "S-1-5-32-545 0x2"},
        // An inherited (not inherit-only) grant counts like any.
        {"inherited grant", {{0, 0x10, 0x2, kUsers}}, Verdict::UsersMayWrite, "S-1-5-32-545 0x2"},
        // Reading, running, writing attributes or extended attributes add no file.
        {"users read, run, write attributes", {{0, 0, 0x1200A9 | 0x100 | 0x10, kUsers}}, Verdict::Trusted, ""},
        // A denial earlier in the list is not credited.
        {"denied then allowed", {{1, 0, 0x2, kUsers}, {0, 0, 0x2, kUsers}}, Verdict::UsersMayWrite,
         "S-1-5-32-545 0x2"},
        {"only denied", {{1, 0, 0x1F01FF, kEveryone}}, Verdict::Trusted, ""},
        {"empty list", {}, Verdict::Trusted, ""},
    };
    for (const auto& c : cases) {
        FolderRights::Facts facts;
        facts.exists = true;
        facts.rightsRead = true;
        const Bytes acl = Acl(c.aces);
        ASSERT_TRUE(FolderRights::ParseAcl(acl.data(), acl.size(), &facts.entries)) << c.name;
        std::string why = "left over";
        EXPECT_EQ(c.verdict, FolderRights::Judge(facts, &why)) << c.name;
        EXPECT_EQ(c.why, why) << c.name;
    }
}

TEST(FolderRights, MissingFoldersUnreadableRightsAndNullListsAreNotTrusted)
{
    using Verdict = FolderRights::Verdict;
    FolderRights::Facts facts;
    facts.exists = false;
    EXPECT_EQ(Verdict::Missing, FolderRights::Judge(facts, nullptr));
    facts.windowsNt = false;
    EXPECT_EQ(Verdict::Missing, FolderRights::Judge(facts, nullptr));
    // Windows 9x keeps no rights: an existing folder is trusted.
    facts.exists = true;
    EXPECT_EQ(Verdict::Trusted, FolderRights::Judge(facts, nullptr));
    facts.windowsNt = true;
    EXPECT_EQ(Verdict::RightsUnknown, FolderRights::Judge(facts, nullptr));
    facts.rightsRead = true;
    facts.nullDacl = true;
    EXPECT_EQ(Verdict::EveryoneMayChange, FolderRights::Judge(facts, nullptr));
    for (Verdict verdict : {Verdict::Trusted, Verdict::Missing, Verdict::RightsUnknown, Verdict::EveryoneMayChange,
                            Verdict::UsersMayWrite})
        EXPECT_STRNE("", FolderRights::Describe(verdict));
}

TEST(RestartIdentity, ModulesComeBackWithTheirOwnTokenWhereFernixHasMoreRights)
{
    using Way = RestartIdentity::Way;
    const std::string user = "S-1-5-21-1-2-3-1001", other = "S-1-5-21-1-2-3-1002";
    const std::vector<RestartIdentity::Group> admin = {{"S-1-5-32-545", 0x7}, {"S-1-5-32-544", 0xF}};
    // The filtered token of an administrator: the group is there, for denying only.
    const std::vector<RestartIdentity::Group> filtered = {{"S-1-5-32-545", 0x7}, {"S-1-5-32-544", 0x10}};
    const std::vector<RestartIdentity::Group> disabled = {{"S-1-5-32-544", 0x0}};
    const std::vector<RestartIdentity::Group> plain = {{"S-1-5-32-545", 0x7}, {"S-1-1-0", 0x7}};
    const RestartIdentity::Rights unknown;
    const struct {
        const char* name;
        bool tokenHeld;
        RestartIdentity::Rights replacer;
        RestartIdentity::Rights module;
        Way way;
    } cases[] = {
        {"same plain user", true, RestartIdentity::FromToken(user, plain), RestartIdentity::FromToken(user, plain),
         Way::AsReplacer},
        {"same administrator", true, RestartIdentity::FromToken(user, admin), RestartIdentity::FromToken(user, admin),
         Way::AsReplacer},
        {"fernix elevated, module filtered", true, RestartIdentity::FromToken(user, admin),
         RestartIdentity::FromToken(user, filtered), Way::AsModuleToken},
        {"administrators group disabled in the module", true, RestartIdentity::FromToken(user, admin),
         RestartIdentity::FromToken(user, disabled), Way::AsModuleToken},
        {"fernix as SYSTEM, module a user", true, RestartIdentity::FromToken("S-1-5-18", {}),
         RestartIdentity::FromToken(user, plain), Way::AsModuleToken},
        {"another plain user", true, RestartIdentity::FromToken(user, plain), RestartIdentity::FromToken(other, plain),
         Way::AsModuleToken},
        {"the module has more rights than fernix", true, RestartIdentity::FromToken(user, plain),
         RestartIdentity::FromToken(user, admin), Way::AsReplacer},
        {"fernix's rights unreadable", true, unknown, RestartIdentity::FromToken(user, plain), Way::AsModuleToken},
        {"no token: the process had gone, or Windows 9x", false, RestartIdentity::FromToken(user, admin),
         RestartIdentity::FromToken(user, plain), Way::AsReplacer},
        {"token without readable rights", true, RestartIdentity::FromToken(user, admin), unknown, Way::AsReplacer},
    };
    for (const auto& c : cases) {
        const char* why = nullptr;
        EXPECT_EQ(c.way, RestartIdentity::Decide(c.tokenHeld, c.replacer, c.module, &why)) << c.name;
        EXPECT_NE(nullptr, why) << c.name;
    }
    EXPECT_TRUE(RestartIdentity::FromToken("S-1-5-18", {}).administrator);
    EXPECT_FALSE(RestartIdentity::FromToken(user, filtered).administrator);
    // Enabled is what counts, not enabled by default (0x2) or mandatory (0x1).
    EXPECT_TRUE(RestartIdentity::FromToken(user, {{"S-1-5-32-544", 0x4}}).administrator);
    EXPECT_FALSE(RestartIdentity::FromToken(user, {{"S-1-5-32-544", 0x3}}).administrator);
    EXPECT_FALSE(RestartIdentity::FromToken(user, {{"S-1-5-32-544", 0x10 | 0x4}}).administrator);
    EXPECT_FALSE(RestartIdentity::FromToken("", admin).known);
}

// A module that a cut-off run left stopped can be started by the next run only
// as fernix: only one that ran with fernix's rights is, or any on a system
// without tokens.
TEST(RestartIdentity, AModuleOfTheRecordStartsOnlyWhereFernixsRightsWereItsOwn)
{
    using Recorded = RestartIdentity::Recorded;
    const struct {
        const char* name;
        Recorded recorded;
        bool systemHasTokens;
        bool started;
    } cases[] = {
        {"ran with fernix's rights", Recorded::AsReplacer, true, true},
        {"ran with a token of its own", Recorded::AsModuleToken, true, false},
        {"an older record that does not say", Recorded::NotRecorded, true, false},
        {"Windows 9x, the record does not say", Recorded::NotRecorded, false, true},
        {"Windows 9x, whatever the record says", Recorded::AsModuleToken, false, true},
    };
    for (const auto& c : cases) {
        const char* why = nullptr;
        EXPECT_EQ(c.started, RestartIdentity::StartRecorded(c.recorded, c.systemHasTokens, &why)) << c.name;
        EXPECT_NE(nullptr, why) << c.name;
    }
}

}  // namespace
