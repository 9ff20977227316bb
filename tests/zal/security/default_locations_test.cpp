/*
 * Tests how Windows folders are found across a mix of volumes and which default-location rows are
 * listed for them. The fixture builds a fresh NTFS image holding Windows/System32 and a temporary
 * non-NTFS folder with the same subfolders. It describes these, a vfat mount point that does not
 * exist and the shared NTFS volume as a list of Volume records. Each test passes that list to
 * FindWindowsFolder(s) and ListDefaultLocations and compares the rows in order against expected
 * kind, class text, path, file system and descriptor bytes. SetUp sets the process-wide current
 * user and groups, and TearDown puts them back to an empty name and "<Everyone>".
 */
#include "tests/support/ntfs_volume.h"
#include "tests/zal/security/raw_descriptor.h"
#include "zal/platform/security_descriptor.h"
#include "zal/security/default_descriptors.h"
#include "zal/security/default_locations.h"
#include "zal/security/user_values.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace zal;

// Builds descriptor bytes with the given owner, Administrators as group and a DACL of the entries.
// Writing these onto System32 fixes the owner and access state that its row must report.
QByteArray StoredBytes(const QList<Ace>& entries, const Sid& owner)
{
    SecurityDescriptor sd;
    sd.setOwner(owner);
    sd.setGroup(Sid::administrators());
    sd.setDacl(Acl(entries));
    return sd.bytes();
}

// The parts of a row a test pins down. The descriptor is left empty for the ext4 root, where no
// descriptor is expected.
struct ExpectedRow
{
    DefaultLocationKind kind;
    QString classText;
    QString path;
    QString fileSystem;
    QByteArray descriptor;
};

// Asserts the sizes first so the loop never indexes past either list. Descriptors are compared as
// hex so a failure prints readable bytes. The access-state text is only required to be non-empty,
// because the state depends on the user running the test.
void ExpectRows(const QList<DefaultLocationRow>& rows, const QList<ExpectedRow>& expected)
{
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Labels every failure in this iteration with the expected path, so a mismatch names its
        // row.
        SCOPED_TRACE(expected[i].path.toStdString());
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].classText, expected[i].classText);
        EXPECT_EQ(rows[i].path, expected[i].path);
        EXPECT_EQ(rows[i].fileSystem, expected[i].fileSystem);
        EXPECT_EQ(rows[i].descriptor.toHex(), expected[i].descriptor.toHex());
        EXPECT_FALSE(rows[i].accessStateText.isEmpty());
    }
}

// A Windows installation on one NTFS volume, a second NTFS volume without one, a volume of
// another file system and a mount point that is gone.
class DefaultLocations : public testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_NTFS_VOLUME();
        QString error;
        // The image belongs to this fixture alone, so the Windows folder made on it cannot leak
        // into other tests.
        m_windowsVolume = testsupport::NtfsVolume::create(16, &error);
        ASSERT_TRUE(m_windowsVolume) << error.toStdString();
        ASSERT_TRUE(m_other.isValid());
        // The Windows folder sits at the top of the fresh volume; System32 goes under it.
        m_windows = m_windowsVolume->path(QStringLiteral("Windows"));
        m_system32 = m_windows + QStringLiteral("/System32");
        ASSERT_TRUE(QDir().mkpath(m_system32));
        // A folder of that name off NTFS is no Windows installation.
        ASSERT_TRUE(QDir(m_other.path()).mkpath(QStringLiteral("Windows/System32")));

        // The shared NTFS volume is listed too but has no Windows folder unless a test makes one.
        const QString shared = testsupport::sharedNtfsVolume()->mountPoint();
        // Volume order here sets row order. The ext4 root comes first, the missing vfat mount
        // gives no row in RootRows, then the Windows volume, then the shared one.
        m_volumes = {
            {m_other.path(), QStringLiteral("ext4"), QStringLiteral("ext4"), {}},
            {QStringLiteral("/nonexistent-zal-mount"),
             QStringLiteral("vfat"),
             QStringLiteral("vfat"),
             {}},
            {m_windowsVolume->mountPoint(), QStringLiteral("NTFS"), QStringLiteral("fuseblk"), {}},
            {shared, QStringLiteral("NTFS"), QStringLiteral("fuseblk"), {}}};

        // Gives rows an access state computed for the real running user and groups.
        SetCurrentUserName(QueryCurrentUserName());
        SetCurrentUserGroups(QueryCurrentUserGroups(CurrentUserName()));
    }
    void TearDown() override
    {
        // Restores the defaults that other test files expect from the process-wide user values.
        SetCurrentUserName({});
        SetCurrentUserGroups(QStringLiteral("<Everyone>"));
    }

    // Expected root rows in the order of m_volumes. The ext4 root has no descriptor, the Windows
    // volume's root is classed "(SYSTEM)" with the drive-root descriptor, and the shared NTFS root
    // is plain. Tests patch entries 1 and 2 by index.
    QList<ExpectedRow> RootRows() const
    {
        const DefaultDescriptorSet& d = DefaultDescriptors();
        return {{DefaultLocationKind::Root,
                 QStringLiteral("Root directory"),
                 m_other.path(),
                 QStringLiteral("ext4"),
                 {}},
                {DefaultLocationKind::Root, QStringLiteral("Root directory(SYSTEM)"),
                 m_windowsVolume->mountPoint(), QStringLiteral("NTFS"), d.windowsDriveRoot},
                {DefaultLocationKind::Root, QStringLiteral("Root directory"),
                 testsupport::sharedNtfsVolume()->mountPoint(), QStringLiteral("NTFS"), d.root}};
    }
    // Every system folder row is NTFS with the same default descriptor; only the path varies.
    ExpectedRow SystemRow(const QString& path) const
    {
        return {DefaultLocationKind::SystemFolder, QStringLiteral("System Folder"), path,
                QStringLiteral("NTFS"), DefaultDescriptors().systemFolder};
    }

    // Owns the mounted image for the test's lifetime.
    std::unique_ptr<testsupport::NtfsVolume> m_windowsVolume;
    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir m_other;
    QString m_windows;
    QString m_system32;
    // Passed unchanged to every call under test.
    QList<Volume> m_volumes;
};

TEST_F(DefaultLocations, RootsThenSystemFoldersOf32BitWindows)
{
    // Only the NTFS volume's folder counts, though the ext4 folder has the same Windows/System32
    // layout.
    EXPECT_EQ(FindWindowsFolder(m_volumes), m_windows);
    // System32 now holds a descriptor owned by TrustedInstaller that grants Users a read-type
    // mask. Its row should report that owner and a read-only state.
    ASSERT_TRUE(
        testsecurity::WriteDescriptorAttribute(
            m_system32, StoredBytes({Ace::allow(Sid::users(), 0x1200A9)}, Sid::trustedInstaller()))
            .isEmpty());

    const QList<DefaultLocationRow> rows = ListDefaultLocations(m_volumes, m_windows);
    ExpectRows(rows, RootRows() + QList<ExpectedRow>{SystemRow(m_windows), SystemRow(m_system32)});
    // Rows 0 to 2 are roots, 3 is Windows and 4 is System32; the size check guards the index.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[4].owner, QStringLiteral("TrustedInstaller"));
    EXPECT_EQ(rows[4].accessState, AccessState::ReadOnly);
    EXPECT_EQ(rows[4].accessStateText, QStringLiteral("Read Only"));
}

TEST_F(DefaultLocations, SysWow64OfA64BitWindowsInAnyCase)
{
    // Lower-case on purpose: the row keeps the spelling found on disk.
    const QString wow64 = m_windows + QStringLiteral("/syswow64");
    ASSERT_TRUE(QDir().mkpath(wow64));
    ExpectRows(ListDefaultLocations(m_volumes, FindWindowsFolder(m_volumes)),
               RootRows() + QList<ExpectedRow>{SystemRow(m_windows), SystemRow(m_system32),
                                               SystemRow(wow64)});
}

TEST_F(DefaultLocations, EveryNtfsVolumesWindowsFolderIsListed)
{
    // The shared volume outlives this test, so the folder made here is removed at the end.
    const QString shared = testsupport::sharedNtfsVolume()->mountPoint();
    const QString second = shared + QStringLiteral("/WINDOWS");
    ASSERT_TRUE(QDir().mkpath(second + QStringLiteral("/system32")));
    // Both folders come back in volume order, each spelled as on disk ("WINDOWS", "system32").
    const QStringList found = FindWindowsFolders(m_volumes);
    EXPECT_EQ(found, (QStringList{m_windows, second}));

    QList<ExpectedRow> expected = RootRows();
    // A volume holding a Windows folder gets the "(SYSTEM)" root class and descriptor, so the
    // shared root changes too.
    expected[2].classText = QStringLiteral("Root directory(SYSTEM)");
    expected[2].descriptor = DefaultDescriptors().windowsDriveRoot;
    expected += {SystemRow(m_windows), SystemRow(m_system32), SystemRow(second),
                 SystemRow(second + QStringLiteral("/system32"))};
    ExpectRows(ListDefaultLocations(m_volumes, found), expected);
    // Without this, later tests would find a second Windows folder on the shared volume.
    ASSERT_TRUE(QDir(second).removeRecursively());
}

TEST_F(DefaultLocations, WithoutWindowsOnlyPlainRoots)
{
    QList<ExpectedRow> expected = RootRows();
    // Given no Windows folder, the Windows volume's root reads as a plain root with the plain
    // descriptor.
    expected[1].classText = QStringLiteral("Root directory");
    expected[1].descriptor = DefaultDescriptors().root;
    ExpectRows(ListDefaultLocations(m_volumes, QString()), expected);

    // Once the folder is gone, nothing is found; the ext4 copy is still ignored.
    ASSERT_TRUE(QDir(m_windows).removeRecursively());
    EXPECT_EQ(FindWindowsFolder(m_volumes), QString());
}

} // namespace
