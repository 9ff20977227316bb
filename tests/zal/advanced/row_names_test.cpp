/*
 * Checks how SidForRowName turns the account text a row shows back into a SID: well-known names, a
 * bare SID string, unknown or empty text, and a Linux group whose name differs from a well-known
 * account only in letter case.
 */
#include "zal/advanced/entry_writer.h"
#include "zal/platform/accounts.h"

#include <grp.h>
#include <gtest/gtest.h>

namespace {

using namespace zal;

TEST(SidForRowName, NamesAsRowsShowThem)
{
    EXPECT_EQ(SidForRowName(QStringLiteral("Everyone")), Sid::everyone());
    EXPECT_EQ(SidForRowName(QStringLiteral("TrustedInstaller")), Sid::trustedInstaller());
    EXPECT_EQ(SidForRowName(QStringLiteral("NT Service\\TrustedInstaller")),
              Sid::trustedInstaller());
    // A SID that names no account shows as its string form and is written back as that SID.
    const QString nameless = QStringLiteral("S-1-5-21-1004336348-1177238915-682003330-1234");
    EXPECT_EQ(SidForRowName(nameless), Sid::fromString(nameless));
    EXPECT_FALSE(SidForRowName(QStringLiteral("no-such-account-here")));
    EXPECT_FALSE(SidForRowName(QString()));
}

TEST(SidForRowName, LinuxGroupNamedLikeAWellKnownAccount)
{
    const group* users = getgrnam("users");
    // The test is skipped rather than failed where the system has no such group, because the
    // lowercase name has to resolve through the group database.
    if (!users)
        GTEST_SKIP() << "no Linux group \"users\" here";
    EXPECT_EQ(SidForRowName(QStringLiteral("users")), accounts::sidForGid(users->gr_gid));
    EXPECT_EQ(SidForRowName(QStringLiteral("Users")), Sid::users());
}

} // namespace
