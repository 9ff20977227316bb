// Accounts of Windows installations read from hives laid out on real ntfs-3g volumes.
#include "tests/support/ntfs_volume.h"
#include "zal/platform/accounts.h"
#include "zal/platform/windows_accounts.h"
#include "zal/platform/windows_installation.h"
#include "zal/tools/windows_folder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace zal;
using tools::WindowsFolderLayout;

namespace {

// Builds the local-domain SID S-1-5-21-d0-d1-d2-rid from the layout's three domain numbers, the
// same form as the fixed profile SID string below.
Sid sidOf(const WindowsFolderLayout& layout, quint32 rid)
{
    return Sid(5, {21, layout.domain[0], layout.domain[1], layout.domain[2], rid});
}

WindowsFolderLayout installation(const QString& machine)
{
    WindowsFolderLayout layout;
    layout.machineName = machine;
    for (quint32& d : layout.domain)
        d = QRandomGenerator::global()->bounded(1000000u, 4000000000u);
    layout.users = {{QStringLiteral("Alma"), 1001}, {QStringLiteral("Bruno"), 1002}};
    layout.groups = {{QStringLiteral("None"), 513}};
    layout.aliases = {{QStringLiteral("Builders"), 1003}};
    // Three profiles. Alma's lies under a folder named alma.home, unlike the account name. The one
    // with domain 11-22-33, which is absent from SAM, is expected as the profile-only account
    // dora, named after its folder. S-1-5-18 stays the well-known SYSTEM account.
    layout.profiles = {
        {sidOf(layout, 1001).toString(), QStringLiteral("C:\\Users\\alma.home")},
        {QStringLiteral("S-1-5-21-11-22-33-1105"), QStringLiteral("C:\\Users\\dora")},
        {QStringLiteral("S-1-5-18"), QStringLiteral("%systemroot%\\system32")}};
    return layout;
}

std::unique_ptr<testsupport::NtfsVolume> volumeWith(const WindowsFolderLayout& layout)
{
    QString error;
    // EXPECT rather than ASSERT, because a function returning a value cannot use ASSERT; callers
    // check the returned pointer, which is null when creation failed.
    auto volume = testsupport::NtfsVolume::create(8, &error);
    EXPECT_TRUE(volume) << error.toStdString();
    if (volume) {
        EXPECT_TRUE(tools::writeWindowsFolder(volume->mountPoint(), layout, &error))
            << error.toStdString();
    }
    return volume;
}

class WindowsAccounts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_NTFS_VOLUME();
        // An interval of 0 lets each lookup notice a volume that just appeared or vanished, or a
        // rewritten hive, which these tests check on the very next call.
        windows_accounts::setRecheckInterval(0);
    }
};

TEST_F(WindowsAccounts, NamesTheAccountsOfAnInstallationUntilItsVolumeGoes)
{
    const WindowsFolderLayout layout = installation(QStringLiteral("ALMA-PC"));
    auto volume = volumeWith(layout);
    ASSERT_TRUE(volume);
    const QString windows = volume->mountPoint() + QStringLiteral("/Windows");

    struct Case
    {
        Sid sid;
        QString name, domain;
        SidNameUse use;
        bool profileOnly;
    };
    // dora is expected under ALMA-PC although its SID's domain is not the installation's, because
    // it was found in this installation's profiles.
    const Case cases[] = {
        {sidOf(layout, 1001), "Alma", "ALMA-PC", SidNameUse::User, false},
        {sidOf(layout, 1002), "Bruno", "ALMA-PC", SidNameUse::User, false},
        {sidOf(layout, 513), "None", "ALMA-PC", SidNameUse::Group, false},
        {sidOf(layout, 1003), "Builders", "ALMA-PC", SidNameUse::Alias, false},
        {*Sid::fromString(u"S-1-5-21-11-22-33-1105"), "dora", "ALMA-PC", SidNameUse::User, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Account a;
        ASSERT_EQ(accounts::lookupSid(c.sid, &a), ERROR_SUCCESS);
        EXPECT_EQ(a.name, c.name);
        EXPECT_EQ(a.domain, c.domain);
        EXPECT_EQ(a.use, c.use);
        EXPECT_EQ(a.installation, windows);
        EXPECT_EQ(a.profileOnly, c.profileOnly);
        EXPECT_EQ(a.shownName(), c.domain + "\\" + c.name);

        // The upper-case name and the lower-case qualified name must both resolve, so name
        // matching ignores case.
        for (const QString& typed : {c.name.toUpper(), a.shownName().toLower()}) {
            Account byName;
            ASSERT_EQ(accounts::lookupName(typed, &byName), ERROR_SUCCESS) << typed.toStdString();
            EXPECT_EQ(byName.sid, c.sid);
        }
    }
    // The profile of a local account keeps the account's own name; SYSTEM stays well-known.
    Account system;
    ASSERT_EQ(accounts::lookupSid(Sid::localSystem(), &system), ERROR_SUCCESS);
    // SYSTEM resolves with no installation, so the S-1-5-18 profile does not tie it to this
    // Windows folder.
    EXPECT_TRUE(system.installation.isEmpty());
    Account other;
    // The profile folder name alma.home does not name Alma, and a machine qualifier that matches
    // no installation finds nothing.
    EXPECT_EQ(accounts::lookupName(QStringLiteral("alma.home"), &other), ERROR_NONE_MAPPED);
    EXPECT_EQ(accounts::lookupName(QStringLiteral("OTHER-PC\\Alma"), &other), ERROR_NONE_MAPPED);

    const QList<Account> all = accounts::all();
    const auto listed = std::count_if(all.begin(), all.end(),
                                      [&](const Account& a) { return a.installation == windows; });
    // Five accounts: the two users, the group, the alias and dora; SYSTEM is not among them.
    EXPECT_EQ(listed, 5);

    // Destroying the volume object takes the installation away, and both lookups then fail.
    volume.reset();
    Account gone;
    EXPECT_EQ(accounts::lookupSid(sidOf(layout, 1001), &gone), ERROR_NONE_MAPPED);
    EXPECT_EQ(accounts::lookupName(QStringLiteral("Bruno"), &gone), ERROR_NONE_MAPPED);
}

TEST_F(WindowsAccounts, ANameOfTwoInstallationsResolvesOnlyQualified)
{
    const WindowsFolderLayout first = installation(QStringLiteral("FIRST-PC"));
    WindowsFolderLayout second = installation(QStringLiteral("SECOND-PC"));
    second.folderName = QStringLiteral("WINDOWS"); // found without regard to case
    auto a = volumeWith(first);
    auto b = volumeWith(second);
    ASSERT_TRUE(a && b);

    Account found;
    // Alma exists on both installations, so the bare name is ambiguous and maps to nothing; a
    // machine-qualified name, written in any case, picks one.
    EXPECT_EQ(accounts::lookupName(QStringLiteral("Alma"), &found), ERROR_NONE_MAPPED);
    ASSERT_EQ(accounts::lookupName(QStringLiteral("first-pc\\alma"), &found), ERROR_SUCCESS);
    EXPECT_EQ(found.sid, sidOf(first, 1001));
    ASSERT_EQ(accounts::lookupName(QStringLiteral("SECOND-PC\\Alma"), &found), ERROR_SUCCESS);
    EXPECT_EQ(found.sid, sidOf(second, 1001));
    ASSERT_EQ(accounts::lookupSid(sidOf(second, 1002), &found), ERROR_SUCCESS);
    EXPECT_EQ(found.shownName(), QStringLiteral("SECOND-PC\\Bruno"));
    // The same domain account's profile on both disks is one account.
    ASSERT_EQ(accounts::lookupName(QStringLiteral("dora"), &found), ERROR_SUCCESS);

    // With the second volume gone, Alma is unique again and the bare name resolves to the first
    // installation's SID.
    b.reset();
    ASSERT_EQ(accounts::lookupName(QStringLiteral("Alma"), &found), ERROR_SUCCESS);
    EXPECT_EQ(found.sid, sidOf(first, 1001));
}

TEST_F(WindowsAccounts, AChangedHiveIsReadAgain)
{
    WindowsFolderLayout layout = installation(QStringLiteral("GROWING-PC"));
    QString error;
    auto volume = testsupport::NtfsVolume::create(8, &error);
    ASSERT_TRUE(volume) << error.toStdString();
    Account a;
    // The volume is seen without a Windows folder first; one copied there later counts.
    EXPECT_EQ(accounts::lookupSid(sidOf(layout, 1001), &a), ERROR_NONE_MAPPED);
    ASSERT_TRUE(tools::writeWindowsFolder(volume->mountPoint(), layout, &error))
        << error.toStdString();
    // Once the folder is written the same SID resolves, while RID 1010 is not in the SAM yet.
    ASSERT_EQ(accounts::lookupSid(sidOf(layout, 1001), &a), ERROR_SUCCESS);
    EXPECT_EQ(accounts::lookupSid(sidOf(layout, 1010), &a), ERROR_NONE_MAPPED);

    layout.users.append({QStringLiteral("Celia"), 1010});
    const QString sam = windows_installation::hivePath(volume->mountPoint() + "/Windows", "SAM");
    // The SAM is deleted and written anew with Celia added; the next lookup has to see her with no
    // other trigger.
    ASSERT_TRUE(QFile::remove(sam));
    ASSERT_TRUE(tools::writeSamHive(sam, layout, &error)) << error.toStdString();
    ASSERT_EQ(accounts::lookupSid(sidOf(layout, 1010), &a), ERROR_SUCCESS);
    EXPECT_EQ(a.shownName(), QStringLiteral("GROWING-PC\\Celia"));
}

// Each case spoils one hive of an installation; the other hives still give what they hold.
struct Damage
{
    // name doubles as the test instance's name and the fresh folder's name.
    const char* name;
    // hive names the file that is spoiled; hivePath resolves it under the installation.
    const char* hive;
    // Maps the good hive bytes to the damaged ones; a null result means the file is deleted.
    QByteArray (*spoil)(const QByteArray& good);
    // The expected outcome: whether a machine name is still read, whether the four SAM accounts
    // appear, and whether profiles do.
    bool machineNamed, localAccounts, profiles;
};

class DamagedHive : public WindowsAccounts, public ::testing::WithParamInterface<Damage>
{};

TEST_P(DamagedHive, AddsNothingAndBreaksNothing)
{
    const Damage& d = GetParam();
    // Each instance works in its own fresh folder named after the case, so no case sees another's
    // installation.
    const QString root = testsupport::freshFolder(QString::fromLatin1(d.name));
    ASSERT_FALSE(root.isEmpty());
    const WindowsFolderLayout layout = installation(QStringLiteral("DAMAGED-PC"));
    QString error;
    ASSERT_TRUE(tools::writeWindowsFolder(root, layout, &error)) << error.toStdString();
    const QString windows = root + QStringLiteral("/Windows");
    const QString path = windows_installation::hivePath(windows, QString::fromLatin1(d.hive));
    ASSERT_FALSE(path.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The hive is rewritten in place: read whole, truncated to zero, then the spoiled bytes are
    // written from the start.
    const QByteArray spoilt = d.spoil(f.readAll());
    ASSERT_TRUE(f.resize(0));
    f.seek(0);
    f.write(spoilt);
    f.close();
    // Only missing's null result deletes the file; empty returns a non-null zero-length array, so
    // SamEmpty keeps a 0-byte SAM.
    if (spoilt.isNull()) {
        ASSERT_TRUE(QFile::remove(path));
    }

    const WindowsInstallation read = windows_installation::read(windows);
    EXPECT_EQ(read.machineName.isEmpty(), !d.machineNamed);
    const auto count = [&](bool profileOnly) {
        return std::count_if(read.accounts.begin(), read.accounts.end(),
                             [&](const Account& a) { return a.profileOnly == profileOnly; });
    };
    // The four local accounts are Alma, Bruno, the group None and the alias Builders.
    EXPECT_EQ(count(false), d.localAccounts ? 4 : 0);
    // Without SAM the local account's profile names it too.
    EXPECT_EQ(count(true), d.profiles ? (d.localAccounts ? 1 : 2) : 0);
}

QByteArray truncated(const QByteArray& good)
{
    // Keeps half the file plus 100 bytes.
    return good.left(good.size() / 2 + 100);
}
QByteArray headerOnly(const QByteArray& good)
{
    // Keeps only the first 4096 bytes.
    return good.left(4096);
}
QByteArray empty(const QByteArray&)
{
    return QByteArray("");
}
QByteArray missing(const QByteArray&)
{
    return {};
}
QByteArray badChecksum(const QByteArray& good)
{
    QByteArray b = good;
    // Flips bits of the single byte at offset 0x1FC, leaving the size unchanged.
    b[0x1FC] = char(b[0x1FC] ^ 0x5A);
    return b;
}
QByteArray garbage(const QByteArray& good)
{
    QByteArray b = good;
    // From offset 4096 on, every seventh byte is overwritten, while the first 4096 bytes stay
    // intact.
    for (qsizetype i = 4096; i < b.size(); i += 7)
        b[i] = char(i * 31);
    return b;
}
QByteArray notAHive(const QByteArray& good)
{
    // Same length as the hive, but every byte is 'x'.
    return QByteArray(good.size(), 'x');
}

// SAM damage keeps the machine name and the profiles but loses the local accounts. SOFTWARE damage
// loses only the profiles, and SYSTEM damage loses only the machine name. The last lambda names
// each instance after Damage::name.
INSTANTIATE_TEST_SUITE_P(
    Hives, DamagedHive,
    ::testing::Values(Damage{"SamTruncated", "SAM", truncated, true, false, true},
                      Damage{"SamHeaderOnly", "SAM", headerOnly, true, false, true},
                      Damage{"SamEmpty", "SAM", empty, true, false, true},
                      Damage{"SamMissing", "SAM", missing, true, false, true},
                      Damage{"SamBadChecksum", "SAM", badChecksum, true, false, true},
                      Damage{"SamGarbage", "SAM", garbage, true, false, true},
                      Damage{"SoftwareNotAHive", "SOFTWARE", notAHive, true, true, false},
                      Damage{"SoftwareTruncated", "SOFTWARE", truncated, true, true, false},
                      Damage{"SystemGarbage", "SYSTEM", garbage, false, true, true},
                      Damage{"SystemMissing", "SYSTEM", missing, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A hive of another layout (the wrong file under the right name) adds nothing either.
TEST_F(WindowsAccounts, HivesOfAnotherLayoutAddNothing)
{
    const QString root = testsupport::freshFolder(QStringLiteral("OtherLayout"));
    const WindowsFolderLayout layout = installation(QStringLiteral("SWAPPED-PC"));
    QString error;
    ASSERT_TRUE(tools::writeWindowsFolder(root, layout, &error)) << error.toStdString();
    const QString config = root + QStringLiteral("/Windows/System32/config/");
    for (const char* hive : {"SAM", "SOFTWARE", "SYSTEM"})
        ASSERT_TRUE(QFile::rename(config + hive, config + hive + ".good"));
    ASSERT_TRUE(QFile::copy(config + "SYSTEM.good", config + "SAM"));
    ASSERT_TRUE(QFile::copy(config + "SAM.good", config + "SOFTWARE"));
    ASSERT_TRUE(QFile::copy(config + "SOFTWARE.good", config + "SYSTEM"));

    const WindowsInstallation read = windows_installation::read(root + QStringLiteral("/Windows"));
    // Each file is a well-formed hive under the wrong name, yet no machine name and no account,
    // profile-only ones included, is read.
    EXPECT_TRUE(read.machineName.isEmpty());
    EXPECT_TRUE(read.accounts.isEmpty());
}

} // namespace
