/*
 * Tests how account names and SIDs resolve in both directions, with Windows well-known accounts
 * and Linux users and groups sharing one namespace. A parameterized suite drives the name lookups,
 * while SID lookups, the full account list and the description of a user by uid are checked
 * directly. The list test ties accounts::all to lookupName by requiring that each listed account
 * resolves back to its own SID. The Linux cases expect the host to have root, nobody and nogroup.
 */
#include "zal/platform/accounts.h"
#include "zal/platform/current_user.h"

#include <QSet>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zal;

namespace {

// When sid is null the test returns after checking the error code, so domain is not compared for
// those rows.
struct NameCase
{
    const char* name;
    const char* sid;    // expected SID, or nullptr for ERROR_NONE_MAPPED
    const char* domain; // expected domain
};

// gtest calls this overload when it prints a parameter, so a failing row is reported by its name
// instead of as the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class LookupName : public ::testing::TestWithParam<NameCase>
{};

TEST_P(LookupName, ResolvesWindowsAndLinuxNames)
{
    const NameCase c = GetParam();
    Account account;
    const WinError err = accounts::lookupName(QString::fromUtf8(c.name), &account);
    if (!c.sid) {
        EXPECT_EQ(err, ERROR_NONE_MAPPED);
        return;
    }
    ASSERT_EQ(err, ERROR_SUCCESS);
    EXPECT_EQ(account.sid.toString(), QString::fromLatin1(c.sid));
    EXPECT_EQ(account.domain, QString::fromUtf8(c.domain));
}

// The rows show that lookup ignores case and accepts an optional domain prefix, that a bare root
// maps to the builtin Administrators group while Unix Group\root keeps its Unix SID, and that a
// wrong domain or an empty name after the backslash fails.
INSTANTIATE_TEST_SUITE_P(
    Names, LookupName,
    ::testing::Values(
        NameCase{"Administrators", "S-1-5-32-544", "BUILTIN"},
        NameCase{"administrators", "S-1-5-32-544", "BUILTIN"},
        NameCase{"BUILTIN\\Administrators", "S-1-5-32-544", "BUILTIN"},
        NameCase{"builtin\\USERS", "S-1-5-32-545", "BUILTIN"},
        NameCase{"Users", "S-1-5-32-545", "BUILTIN"}, // not the Linux group
        NameCase{"Everyone", "S-1-1-0", ""}, NameCase{"CREATOR OWNER", "S-1-3-0", ""},
        NameCase{"SYSTEM", "S-1-5-18", "NT AUTHORITY"},
        NameCase{"NT AUTHORITY\\Authenticated Users", "S-1-5-11", "NT AUTHORITY"},
        NameCase{"NT Service\\TrustedInstaller",
                 "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", "NT SERVICE"},
        NameCase{"TrustedInstaller", nullptr, ""}, // needs its domain
        NameCase{"root", "S-1-5-32-544", "BUILTIN"}, NameCase{"ROOT", "S-1-5-32-544", "BUILTIN"},
        NameCase{"Unix Group\\root", "S-1-22-2-0", "Unix Group"},
        NameCase{"Unix User\\nobody", "S-1-22-1-65534", "Unix User"},
        NameCase{"nogroup", "S-1-22-2-65534", "Unix Group"},
        NameCase{"NT AUTHORITY\\Administrators", nullptr, ""},
        NameCase{"no-such-account-here", nullptr, ""}, NameCase{"BUILTIN\\", nullptr, ""}));

TEST(Accounts, EmptyNameIsInvalid)
{
    Account account;
    EXPECT_EQ(accounts::lookupName(QString(), &account), ERROR_INVALID_PARAMETER);
}

TEST(Accounts, LooksUpSids)
{
    // Each SID must resolve to the listed name and domain, and account.sid must equal the input,
    // so a SID mapped onto a Unix account is reported in its original form.
    const struct
    {
        Sid sid;
        const char* name;
        const char* domain;
    } cases[] = {
        {Sid::administrators(), "Administrators", "BUILTIN"},
        {Sid::everyone(), "Everyone", ""},
        {Sid::creatorGroup(), "CREATOR GROUP", ""},
        {Sid::localSystem(), "SYSTEM", "NT AUTHORITY"},
        {Sid::trustedInstaller(), "TrustedInstaller", "NT SERVICE"},
        {Sid::unixUser(0), "root", "Unix User"},
        {Sid::unixGroup(0), "root", "Unix Group"},
        // ntfs-3g's default mapping of gid 0 and uid 65534.
        {*Sid::fromString(u"S-1-5-21-3141592653-589793238-462843383-10001"), "root", "Unix Group"},
        {*Sid::fromString(u"S-1-5-21-3141592653-589793238-462843383-141068"), "nobody",
         "Unix User"},
    };
    for (const auto& c : cases) {
        Account account;
        ASSERT_EQ(accounts::lookupSid(c.sid, &account), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(account.name, QString::fromLatin1(c.name));
        EXPECT_EQ(account.domain, QString::fromLatin1(c.domain));
        EXPECT_EQ(account.sid, c.sid);
    }
    // A domain SID with no matching account and a uid with no user are unmapped, but a
    // default-constructed Sid is reported as invalid.
    Account account;
    EXPECT_EQ(accounts::lookupSid(*Sid::fromString(u"S-1-5-21-1-2-3-500"), &account),
              ERROR_NONE_MAPPED);
    EXPECT_EQ(accounts::lookupSid(Sid::unixUser(4000000000u), &account), ERROR_NONE_MAPPED);
    EXPECT_EQ(accounts::lookupSid(Sid(), &account), ERROR_INVALID_SID);
}

TEST(Accounts, ListsEveryAccountOnce)
{
    // all() must list more than the well-known accounts, start with Everyone, hold no SID twice
    // and include the Unix root group.
    const QList<Account> all = accounts::all();
    ASSERT_GT(all.size(), accounts::wellKnown().size());
    EXPECT_EQ(all.first().name, QStringLiteral("Everyone"));
    QSet<Sid> seen;
    bool hasRootGroup = false;
    for (const Account& a : all) {
        EXPECT_FALSE(seen.contains(a.sid)) << a.qualifiedName().toStdString();
        seen.insert(a.sid);
        hasRootGroup = hasRootGroup || a.qualifiedName() == QLatin1String("Unix Group\\root");
        // Every listed account resolves by its qualified name to itself.
        Account back;
        ASSERT_EQ(accounts::lookupName(a.qualifiedName(), &back), ERROR_SUCCESS)
            << a.qualifiedName().toStdString();
        EXPECT_EQ(back.sid, a.sid) << a.qualifiedName().toStdString();
    }
    EXPECT_TRUE(hasRootGroup);
}

TEST(CurrentUser, RootIsAdministrators)
{
    // uid 0 is given the Administrators SID instead of its Unix user SID, and its first three
    // local groups come in this fixed order.
    const CurrentUser root = userForUid(0);
    EXPECT_EQ(root.name, QStringLiteral("root"));
    EXPECT_EQ(root.sid, Sid::administrators());
    EXPECT_TRUE(root.isAdministrator);
    ASSERT_GE(root.localGroups.size(), 3);
    EXPECT_EQ(root.localGroups.mid(0, 3), (QStringList{"Administrators", "Users", "root"}));
}

TEST(CurrentUser, OrdinaryUser)
{
    const CurrentUser nobody = userForUid(65534);
    EXPECT_EQ(nobody.name, QStringLiteral("nobody"));
    EXPECT_EQ(nobody.sid, Sid::unixUser(65534));
    EXPECT_FALSE(nobody.isAdministrator);
    EXPECT_EQ(nobody.localGroups.first(), QStringLiteral("Users"));
    EXPECT_TRUE(nobody.localGroups.contains(QStringLiteral("nogroup")));

    // A uid the system does not know still gets a description, with the decimal uid as its name
    // and Users as its only group.
    const CurrentUser unknown = userForUid(4000000000u);
    EXPECT_EQ(unknown.name, QStringLiteral("4000000000"));
    EXPECT_EQ(unknown.localGroups, QStringList{"Users"});

    // currentUser() is compared against the effective uid.
    EXPECT_EQ(currentUser().uid, geteuid());
}

} // namespace
