/*
 * Tests the reading side of the engine: classifying stored DACLs into access states, effective
 * masks, owner and account names, entry records with where inherited entries come from, and the
 * user's group text. Descriptors are written straight into files on an NTFS volume with the raw
 * attribute writer, then read back through the engine. The same bytes are also passed to the
 * byte-based functions to check that both paths agree. Malformed input is tested by cutting a good
 * descriptor at every length and by corrupting single header fields.
 */
#include "tests/support/ntfs_volume.h"
#include "tests/zal/security/raw_descriptor.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/security/account_names.h"
#include "zal/security/ace_reader.h"
#include "zal/security/apply_to.h"
#include "zal/security/effective_access.h"
#include "zal/security/user_values.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace zal;
using testsecurity::WriteDescriptorAttribute;

// A SID the accounts table can't name, as a deleted domain account would be.
const Sid kDeletedAccount = *Sid::fromString(u"S-1-5-21-1004336348-1177238915-682003330-1234");

enum class DaclKind
{
    Present,
    Null,
    Absent
};

// The kind decides the DACL: Present sets the entries, Null sets a null DACL, and Absent sets
// none; entries are ignored unless Present. Administrators own by default.
QByteArray DescriptorBytes(const QList<Ace>& entries, DaclKind kind = DaclKind::Present,
                           const Sid& owner = Sid::administrators())
{
    SecurityDescriptor sd;
    sd.setOwner(owner);
    sd.setGroup(Sid::administrators());
    if (kind == DaclKind::Present)
        sd.setDacl(Acl(entries));
    else if (kind == DaclKind::Null)
        sd.setNullDacl();
    return sd.bytes();
}

// Creates an empty file, which QFile closes on destruction; an empty path means the file could not
// be opened.
QString MakeFile(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    return path;
}

// --- access states on files of a real volume ----------------------------------------------------

struct StateCase
{
    const char* name;
    QList<Ace> entries;
    DaclKind kind;
    const char* groups;
    AccessState expected;
};

// Prints only the case name, so parameter names in output stay short.
void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

class AccessStateOnVolume : public testing::TestWithParam<StateCase>
{};

// Each case classifies the same stored DACL three ways: from the file, from the bytes and from the
// combined owner-and-state read.
TEST_P(AccessStateOnVolume, ClassifiesTheStoredDacl)
{
    REQUIRE_NTFS_VOLUME();
    const StateCase& c = GetParam();
    const QString folder = testsupport::freshFolder(QStringLiteral("state-") + c.name);
    const QString file = MakeFile(folder, QStringLiteral("f.txt"));
    ASSERT_FALSE(file.isEmpty());
    const QByteArray bytes = DescriptorBytes(c.entries, c.kind);
    const QString writeError = WriteDescriptorAttribute(file, bytes);
    ASSERT_TRUE(writeError.isEmpty()) << writeError.toStdString();

    const QString user = QueryCurrentUserName();
    const QString groups = QString::fromUtf8(c.groups);
    EXPECT_EQ(GetAccessState(file, user, groups), c.expected);
    // The same DACL given as bytes (as a backup holds it) gives the same state.
    EXPECT_EQ(GetDescriptorAccessState(bytes, user, groups), c.expected);
    // A row's one read gives it too.
    EXPECT_EQ(GetOwnerAndAccessState(file, user, groups).accessState, c.expected);
}

// Includes Users but not Guests, so Users entries apply and Guests entries do not.
const char* const kUserGroups = "<Administrators><Users><Everyone>";

INSTANTIATE_TEST_SUITE_P(
    Dacls, AccessStateOnVolume,
    testing::Values(
        StateCase{"everyone-full",
                  {Ace::allow(Sid::everyone(), 0x1F01FF)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::Allowed},
        StateCase{"everyone-read",
                  {Ace::allow(Sid::everyone(), 0x1200A9)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::ReadOnly},
        StateCase{"group-deny-read",
                  {Ace::allow(Sid::everyone(), 0x1F01FF), Ace::deny(Sid::users(), 0x1)},
                  DaclKind::Present,
                  kUserGroups,
                  AccessState::Denied},
        // Only bit 0x1 of a deny entry matters.
        StateCase{"group-deny-delete",
                  {Ace::allow(Sid::everyone(), 0x1F01FF), Ace::deny(Sid::users(), 0x10000)},
                  DaclKind::Present,
                  kUserGroups,
                  AccessState::Allowed},
        // An entry for a group the user is not in does not count.
        StateCase{"other-group-deny",
                  {Ace::allow(Sid::everyone(), 0x1F01FF), Ace::deny(Sid::guests(), 0x1)},
                  DaclKind::Present,
                  kUserGroups,
                  AccessState::Allowed},
        StateCase{"empty", {}, DaclKind::Present, kUserGroups, AccessState::Denied},
        StateCase{"null", {}, DaclKind::Null, kUserGroups, AccessState::Allowed},
        StateCase{"absent", {}, DaclKind::Absent, kUserGroups, AccessState::Allowed},
        // Generic rights in an entry that applies to the object count with the file mapping
        // (descriptors written by other tools keep them unmapped).
        StateCase{"generic-all-only",
                  {Ace::allow(Sid::everyone(), GENERIC_ALL)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::Allowed},
        StateCase{"generic-read",
                  {Ace::allow(Sid::everyone(), GENERIC_READ)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::ReadOnly},
        StateCase{"quick-set-read-only-mask",
                  {Ace::allow(Sid::everyone(), 0x800000A8)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::ReadOnly},
        StateCase{"generic-read-write",
                  {Ace::allow(Sid::everyone(), GENERIC_READ | GENERIC_WRITE)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::ReadOnly},
        StateCase{"generic-read-write-execute",
                  {Ace::allow(Sid::everyone(), GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::Allowed},
        StateCase{"generic-write-only",
                  {Ace::allow(Sid::everyone(), GENERIC_WRITE | GENERIC_EXECUTE)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::Denied},
        StateCase{"generic-read-denied",
                  {Ace::allow(Sid::everyone(), 0x1F01FF), Ace::deny(Sid::everyone(), GENERIC_READ)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::Denied},
        StateCase{
            "generic-write-denied",
            {Ace::allow(Sid::everyone(), 0x1F01FF), Ace::deny(Sid::everyone(), GENERIC_WRITE)},
            DaclKind::Present,
            "<Everyone>",
            AccessState::Allowed},
        // The inherit-only half of a split entry does not count.
        StateCase{"generic-all-inherit-only",
                  {Ace::allow(Sid::everyone(), GENERIC_ALL, INHERIT_ONLY_ACE | OBJECT_INHERIT_ACE)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::Denied},
        // An inherit-only entry passes on to children and does not apply to the object.
        StateCase{"inherit-only-deny",
                  {Ace::deny(Sid::everyone(), 0x1, INHERIT_ONLY_ACE | OBJECT_INHERIT_ACE),
                   Ace::allow(Sid::everyone(), 0x1F01FF)},
                  DaclKind::Present,
                  "<Everyone>",
                  AccessState::Allowed},
        // Masks of several entries for the user add up.
        StateCase{"masks-add-up",
                  {Ace::allow(Sid::everyone(), 0x1200A9), Ace::allow(Sid::users(), 0x116)},
                  DaclKind::Present,
                  kUserGroups,
                  AccessState::Allowed}),
    [](const testing::TestParamInfo<StateCase>& info) {
        // GoogleTest parameter names allow only letters, digits and underscores, so
        // "group-deny-read" becomes "group_deny_read".
        return QString::fromUtf8(info.param.name)
            .replace(QLatin1Char('-'), QLatin1Char('_'))
            .toStdString();
    });

// An entry for the user's own SID counts even when the groups text does not list it.
TEST(AccessState, UsersOwnSidCountsWithoutGroups)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("state-own-sid"));
    const QString file = MakeFile(folder, QStringLiteral("f.txt"));
    const QString user = QueryCurrentUserName();
    Account account;
    ASSERT_EQ(securityServices().lookupAccountName(user, &account), ERROR_SUCCESS);
    const QByteArray bytes =
        DescriptorBytes({Ace::allow(account.sid, 0x1200A9), Ace::allow(Sid::users(), 0x1F01FF)});
    ASSERT_TRUE(WriteDescriptorAttribute(file, bytes).isEmpty());

    EffectiveMasks masks;
    // With the flag false only the own-SID entry counts (0x1200A9). With true the Users entry is
    // added, and 0x1200A9 | 0x1F01FF = 0x1F01FF.
    ASSERT_TRUE(GetEffectiveMasks(file, user, false, QStringLiteral("<Users>"), &masks));
    EXPECT_EQ(masks.allowed, 0x1200A9u);
    EXPECT_EQ(masks.denied, 0u);
    ASSERT_TRUE(GetEffectiveMasks(file, user, true, QStringLiteral("<Users>"), &masks));
    EXPECT_EQ(masks.allowed, 0x1F01FFu);
    // "<Everyone>" leaves out Users, so only the own-SID read mask applies and the state is
    // ReadOnly.
    EXPECT_EQ(GetAccessState(file, user, QStringLiteral("<Everyone>")), AccessState::ReadOnly);
}

TEST(AccessState, UnreadableOrUnknownGivesAllowed)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("state-unreadable"));
    const QString file = MakeFile(folder, QStringLiteral("f.txt"));
    ASSERT_TRUE(WriteDescriptorAttribute(file, DescriptorBytes({})).isEmpty());
    const QString user = QueryCurrentUserName();

    // Preset to non-zero so the test shows a failed read clears both masks.
    EffectiveMasks masks{1, 1};
    EXPECT_FALSE(GetEffectiveMasks(folder + QStringLiteral("/missing"), user, true,
                                   QStringLiteral("<Everyone>"), &masks));
    EXPECT_EQ(masks.allowed, 0u);
    EXPECT_EQ(masks.denied, 0u);
    EXPECT_EQ(GetAccessState(folder + QStringLiteral("/missing"), user, kUserGroups),
              AccessState::Allowed);
    // A user name no account has: no masks, so Allowed even on an empty DACL.
    EXPECT_EQ(GetAccessState(file, QStringLiteral("no-such-user-zal"), kUserGroups),
              AccessState::Allowed);
    // The real user on an empty DACL is Denied, so the Allowed results above come from the
    // unreadable path or unknown name, not from the DACL.
    EXPECT_EQ(GetAccessState(file, user, kUserGroups), AccessState::Denied);
}

TEST(AccessState, ProcessWideUserIsUsedByDefault)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("state-process"));
    const QString file = MakeFile(folder, QStringLiteral("f.txt"));
    ASSERT_TRUE(
        WriteDescriptorAttribute(file, DescriptorBytes({Ace::allow(Sid::users(), 0x1200A9)}))
            .isEmpty());
    // GetAccessState with no user arguments uses these process-wide values. With only
    // "<Everyone>", the Users entry does not apply and the state is Denied.
    SetCurrentUserName(QueryCurrentUserName());
    SetCurrentUserGroups(QStringLiteral("<Everyone>"));
    EXPECT_EQ(GetAccessState(file), AccessState::Denied);
    SetCurrentUserGroups(QueryCurrentUserGroups(CurrentUserName()));
    EXPECT_EQ(GetAccessState(file), AccessState::ReadOnly);
    // Puts back the defaults that other tests rely on.
    SetCurrentUserName({});
    SetCurrentUserGroups(QStringLiteral("<Everyone>"));
}

// --- descriptors given as bytes -----------------------------------------------------------------

TEST(DescriptorAccessState, MalformedBytesHaveNoState)
{
    const QString user = QueryCurrentUserName();
    const QByteArray good = DescriptorBytes({Ace::allow(Sid::everyone(), 0x1F01FF)});
    // Confirms the good descriptor classifies, so each nullopt below comes from the damage alone.
    ASSERT_EQ(GetDescriptorAccessState(good, user, kUserGroups), AccessState::Allowed);

    // Every truncation of a good descriptor.
    for (qsizetype length = 0; length < good.size(); ++length)
        EXPECT_EQ(GetDescriptorAccessState(good.first(length), user, kUserGroups), std::nullopt)
            << "truncated to " << length;

    QByteArray pastTheEnd = good;
    pastTheEnd[16] = char(0xF0); // DACL offset (bytes 16..19) far past the end
    QByteArray hugeCount = good;
    hugeCount[20 + 4] = char(0xFF); // the ACL's entry count (bytes 4..5 of the ACL)
    hugeCount[20 + 5] = char(0x7F);
    QByteArray notSelfRelative = good;
    notSelfRelative[3] = 0; // control high byte without SE_SELF_RELATIVE
    const QByteArray garbage = QByteArray::fromHex("0100048014000000ffffffff00000000");
    // Each damaged form must give no state rather than a guessed one.
    for (const QByteArray& bytes : {pastTheEnd, hugeCount, notSelfRelative, garbage})
        EXPECT_EQ(GetDescriptorAccessState(bytes, user, kUserGroups), std::nullopt)
            << bytes.toHex().toStdString();
}

TEST(DescriptorAccessState, UnknownUserHasNoState)
{
    const QByteArray good = DescriptorBytes({Ace::allow(Sid::everyone(), 0x1F01FF)});
    // Unlike GetAccessState on a file, which gives Allowed for an unknown user, the byte form
    // gives no state.
    EXPECT_EQ(GetDescriptorAccessState(good, QStringLiteral("no-such-user-zal"), kUserGroups),
              std::nullopt);
}

// --- owner and entry names ----------------------------------------------------------------------

TEST(OwnerName, NamedUnnamedAndUnreadable)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("owner"));
    struct
    {
        Sid owner;
        QString expected;
    } cases[] = {
        {Sid::administrators(), QStringLiteral("Administrators")},
        {Sid::trustedInstaller(), QStringLiteral("TrustedInstaller")}, // without its domain
        {kDeletedAccount, QString()},
    };
    // Files are named f0, f1, f2 in case order, so f2 is the one owned by the deleted account.
    int i = 0;
    for (const auto& c : cases) {
        const QString file = MakeFile(folder, QStringLiteral("f%1").arg(i++));
        const QString error = WriteDescriptorAttribute(
            file, DescriptorBytes({Ace::allow(c.owner, 0x1F01FF)}, DaclKind::Present, c.owner));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(GetOwnerName(file), c.expected) << c.owner.toString().toStdString();
    }
    EXPECT_EQ(GetOwnerName(folder + QStringLiteral("/missing")), QString());

    // The unnamed SID in an entry reads as its string form.
    AceRecordList records;
    // The deleted account's file has one entry; its record falls back to the SID string, while
    // GetOwnerName gave an empty name.
    ASSERT_EQ(ReadAceRecords(folder + QStringLiteral("/f2"), std::nullopt, false, &records), 1);
    EXPECT_EQ(records[0].name, kDeletedAccount.toString());
    EXPECT_EQ(SidToAccountName(kDeletedAccount), kDeletedAccount.toString());
    EXPECT_EQ(SidToAccountName(Sid::everyone()), QStringLiteral("Everyone"));
}

// --- entry records ------------------------------------------------------------------------------

class AceRecordsOnVolume : public testing::Test
{
protected:
    // The parent passes a full Everyone entry on to files and folders; an inherited entry that
    // matches it can then be traced back to m_parent.
    void SetUp() override
    {
        REQUIRE_NTFS_VOLUME();
        m_parent = testsupport::freshFolder(QStringLiteral("records"));
        ASSERT_TRUE(
            WriteDescriptorAttribute(
                m_parent, DescriptorBytes({Ace::allow(Sid::everyone(), 0x1F01FF,
                                                      OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE)}))
                .isEmpty());
        m_file = MakeFile(m_parent, QStringLiteral("f.txt"));
        m_child = m_parent + QStringLiteral("/sub");
        ASSERT_TRUE(QDir().mkdir(m_child));
    }

    QString m_parent;
    QString m_file;
    QString m_child;
};

TEST_F(AceRecordsOnVolume, RecordsInDaclOrderWithOrigins)
{
    // Explicit deny, an entry the parent passes on, and an inherited one no ancestor gives.
    const QByteArray bytes = DescriptorBytes({
        Ace::deny(Sid::guests(), GENERIC_ALL),
        Ace::allow(Sid::everyone(), 0x1F01FF, INHERITED_ACE),
        Ace::allow(kDeletedAccount, 0x1200A9, INHERITED_ACE),
    });
    ASSERT_TRUE(WriteDescriptorAttribute(m_file, bytes).isEmpty());

    // ReadAceRecords appends and returns only the count it added: 3 here, making 4 records in all.
    AceRecordList records{AceRecord{QStringLiteral("kept"), 0, 0, 0, 1, 0, {}}};
    ASSERT_EQ(ReadAceRecords(m_file, std::nullopt, true, &records), 3);
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0].name, QStringLiteral("kept")); // appended, not replaced
    // A deny of GENERIC_ALL shows as 0x100F01FF, the generic bit 0x10000000 kept alongside
    // 0x000F01FF.
    EXPECT_EQ(records[1], (AceRecord{QStringLiteral("Guests"), 0, 1, 0, 0, 0x100F01FF, {}}));
    // The Everyone entry matches what the parent passes on, so its origin is the parent's path
    // with a trailing slash. The deleted account's entry matches no ancestor and reads as "Parent
    // Object".
    EXPECT_EQ(records[2],
              (AceRecord{QStringLiteral("Everyone"), 1, 0, 0, 0x1F01FF, 0, m_parent + "/"}));
    EXPECT_EQ(records[3], (AceRecord{kDeletedAccount.toString(), 1, 0, 0, 0x1200A9, 0,
                                     QStringLiteral("Parent Object")}));
}

TEST_F(AceRecordsOnVolume, InheritedScopeOfAFolder)
{
    const QByteArray bytes = DescriptorBytes({Ace::allow(
        Sid::everyone(), 0x1F01FF, INHERITED_ACE | OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE)});
    ASSERT_TRUE(WriteDescriptorAttribute(m_child, bytes).isEmpty());

    AceRecordList records;
    ASSERT_EQ(ReadAceRecords(m_child, std::nullopt, false, &records), 1);
    EXPECT_EQ(records[0].inherited, 1u);
    // OI|CI on a folder gives applyTo 0x03, shown as "This folder,subfolders and files".
    EXPECT_EQ(records[0].applyTo, 0x03);
    EXPECT_EQ(ApplyToText(records[0].applyTo), QStringLiteral("This folder,subfolders and files"));
    EXPECT_EQ(records[0].inheritedFrom, m_parent + "/");

    // The same bytes given with no path: no ancestor can be named.
    records.clear();
    ASSERT_EQ(ReadAceRecords(QString(), bytes, true, &records), 1);
    EXPECT_EQ(records[0].inheritedFrom, QStringLiteral("Parent Object"));
}

TEST_F(AceRecordsOnVolume, ResultsWithoutEntries)
{
    struct
    {
        const char* name;
        QByteArray bytes;
        int expected;
    } cases[] = {
        {"empty", DescriptorBytes({}), 0},
        {"null", DescriptorBytes({}, DaclKind::Null), kAceReadNoDacl},
        {"absent", DescriptorBytes({}, DaclKind::Absent), kAceReadNoDacl},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteDescriptorAttribute(m_file, c.bytes).isEmpty()) << c.name;
        AceRecordList records;
        EXPECT_EQ(ReadAceRecords(m_file, std::nullopt, false, &records), c.expected) << c.name;
        EXPECT_EQ(ReadAceRecords(m_file, c.bytes, false, &records), c.expected) << c.name;
        EXPECT_TRUE(records.isEmpty()) << c.name;
    }
    AceRecordList records;
    // A path that does not exist cannot be read at all, which is a separate result from having no
    // DACL.
    EXPECT_EQ(ReadAceRecords(m_parent + QStringLiteral("/missing"), std::nullopt, false, &records),
              kAceReadUnreadable);
}

TEST_F(AceRecordsOnVolume, MalformedGivenDescriptorIsUnreadable)
{
    const QByteArray good = DescriptorBytes({Ace::allow(Sid::everyone(), 0x1F01FF)});
    AceRecordList records;
    // Given bytes take precedence over the file, so every cut-short prefix must be unreadable even
    // though m_file is readable.
    for (qsizetype length = 0; length < good.size(); ++length)
        EXPECT_EQ(ReadAceRecords(m_file, good.first(length), false, &records), kAceReadUnreadable)
            << "truncated to " << length;
    // The indices assume the DACL follows the 20-byte header; the first entry starts after the
    // 8-byte ACL header, with its size at bytes 2 to 3.
    QByteArray badAceSize = good;
    badAceSize[20 + 8 + 2] = 0; // first entry's AceSize 0
    badAceSize[20 + 8 + 3] = 0;
    EXPECT_EQ(ReadAceRecords(m_file, badAceSize, false, &records), kAceReadUnreadable);
    // Failed reads add nothing, and the same list then takes the good read's one record.
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(ReadAceRecords(m_file, good, false, &records), 1);
}

// --- the user's groups --------------------------------------------------------------------------

TEST(UserValues, GroupsTextEndsWithEveryone)
{
    const QString name = QueryCurrentUserName();
    ASSERT_FALSE(name.isEmpty());
    const QString groups = QueryCurrentUserGroups(name);
    EXPECT_TRUE(groups.startsWith(QLatin1Char('<')));
    EXPECT_TRUE(groups.endsWith(QStringLiteral("<Everyone>")));
    EXPECT_TRUE(groups.contains(QStringLiteral("<Users>")));
    const CurrentUser self = securityServices().currentUser();
    EXPECT_EQ(groups.contains(QStringLiteral("<Administrators>")), self.isAdministrator);

    // An unknown or empty name falls back to "<Everyone>" alone.
    EXPECT_EQ(QueryCurrentUserGroups(QStringLiteral("no-such-user-zal")),
              QStringLiteral("<Everyone>"));
    EXPECT_EQ(QueryCurrentUserGroups(QString()), QStringLiteral("<Everyone>"));

    // The current user's SID is found once, when the name is set.
    Account account;
    ASSERT_EQ(securityServices().lookupAccountName(name, &account), ERROR_SUCCESS);
    // AccountSidOf answers for the name set here. Well-known names like Everyone resolve, an
    // unknown name gives nullopt, and with the name cleared an empty name gives nullopt too.
    SetCurrentUserName(name);
    EXPECT_EQ(AccountSidOf(name), account.sid);
    EXPECT_EQ(AccountSidOf(QStringLiteral("Everyone")), Sid::everyone());
    SetCurrentUserName(QStringLiteral("no-such-user-zal"));
    EXPECT_EQ(AccountSidOf(QStringLiteral("no-such-user-zal")), std::nullopt);
    SetCurrentUserName({});
    EXPECT_EQ(AccountSidOf(QString()), std::nullopt);

    // Matches whole names between brackets and is case-sensitive, so "everyone" and the prefix
    // "Every" do not match.
    EXPECT_TRUE(GroupsTextContains(groups, QStringLiteral("Everyone")));
    EXPECT_FALSE(GroupsTextContains(groups, QStringLiteral("everyone"))); // case-sensitive
    EXPECT_FALSE(GroupsTextContains(groups, QStringLiteral("Every")));
}

} // namespace
