// Writing backups of real objects and restoring them, on an NTFS test volume.
#include "tests/support/ntfs_volume.h"
#include "tests/zal/security/raw_descriptor.h"
#include "tests/zal/security/services_hooks.h"
#include "zal/backup/backup_format.h"
#include "zal/backup/backup_writer.h"
#include "zal/backup/restore_security.h"
#include "zal/backup/restore_worker.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/platform/write_faults.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace zal;
using testsecurity::DescriptorBytes;
using testsecurity::HookedServices;
using testsecurity::ReadDescriptorAttribute;
using testsecurity::StoredDescriptor;
using testsecurity::WriteDescriptorAttribute;

// Creation time passed to every write in this file; the first writer test reads it back unchanged
// from the header.
const QString kTime = QStringLiteral("2026-12-15 09:30:00");

// An object in the case's folder with the given stored descriptor; empty path on failure.
QString MakeObject(const QString& folder, const QString& name, bool isFolder,
                   const QByteArray& descriptor)
{
    const QString path = folder + QLatin1Char('/') + name;
    if (isFolder) {
        QDir().mkpath(path);
    } else {
        // Opening write-only creates an empty file, and the QFile closes when it leaves this
        // block, before the descriptor attribute is written.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
    }
    // WriteDescriptorAttribute returns error text, so any non-empty result means the stored
    // descriptor was not set and the caller gets an empty path.
    if (!WriteDescriptorAttribute(path, descriptor).isEmpty())
        return {};
    return path;
}

// Descriptor the backups are expected to capture: owned by LocalSystem, with two allow entries and
// a protected DACL, so a restore can be checked for entries, owner and the protected bit.
const QByteArray kSaved = DescriptorBytes(
    Sid::localSystem(),
    {Ace::allow(Sid::users(), 0x1200A9, 0x03), Ace::allow(Sid::administrators(), 0x1F01FF, 0x03)},
    SE_DACL_PROTECTED);
// A different descriptor (another owner, one entry, no protection) that restore tests put on the
// object first, so a successful restore shows as a change back.
const QByteArray kChanged =
    DescriptorBytes(Sid::users(), {Ace::allow(Sid::everyone(), 0x1F01FF, 0)});

// A file that cannot be opened gives default contents, and the tests then notice it through the
// item count rather than an error.
BackupContents ReadFile(const QString& path)
{
    BackupContents contents;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ReadBackup(file, &contents);
    return contents;
}

// --- writer ------------------------------------------------------------------------------------

TEST(BackupWriter, ItemWhoseDaclCantBeReadGetsNoRecord)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("writer_three"));
    const QStringList items = {MakeObject(folder, QStringLiteral("a"), false, kSaved),
                               MakeObject(folder, QStringLiteral("b"), false, kSaved),
                               MakeObject(folder, QStringLiteral("c"), true, kChanged)};
    ASSERT_FALSE(items.contains(QString()));
    // Only path b is refused with an access error, while the other two reads go to the real
    // service, so the writer meets one failing item between two good ones.
    HookedServices services;
    services.onGetFileDacl = [&](const QString& path, QByteArray* out) {
        return path == items[1] ? ERROR_ACCESS_DENIED
                                : HookedServices::real().getFileDacl(path, out);
    };
    const QString file = folder + QStringLiteral("/three.SBAK");
    const BackupWriteResult result = WriteBackupFile(file, items, kTime);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The written count holds only records actually produced: two of the three requested.
    EXPECT_EQ(result.written, 2);

    const BackupContents contents = ReadFile(file);
    // The header count is the number of records written, not the number of paths passed in.
    EXPECT_EQ(contents.declaredCount, 2u);
    EXPECT_EQ(contents.creationTime, kTime);
    ASSERT_EQ(contents.items.size(), 2);
    EXPECT_EQ(contents.items[0].path, items[0]);
    EXPECT_EQ(contents.items[0].owner, QStringLiteral("SYSTEM"));
    // The record holds just the DACL part of what is on disk, compared byte for byte.
    EXPECT_EQ(contents.items[0].descriptor, StoredDescriptor(items[0]).daclPart().bytes());
    // Records keep the order of the item list with the refused item dropped, so c moves up to
    // index 1.
    EXPECT_EQ(contents.items[1].path, items[2]);
    EXPECT_EQ(contents.items[1].owner, QStringLiteral("Users"));
    EXPECT_EQ(contents.items[1].descriptor, StoredDescriptor(items[2]).daclPart().bytes());
    // Owner and group are not part of a saved descriptor.
    const auto saved = SecurityDescriptor::fromBytes(contents.items[0].descriptor);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->owner());
    EXPECT_FALSE(saved->group());
    // Expected size is 104 plus 732 for each of the two records plus each record's descriptor
    // bytes; the refused item adds nothing to the file.
    EXPECT_EQ(QFileInfo(file).size(), 104 + 2 * 732 + contents.items[0].descriptor.size() +
                                          contents.items[1].descriptor.size());
}

TEST(BackupWriter, NothingReadableGivesTheHeaderAlone)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("writer_empty"));
    const QString file = folder + QStringLiteral("/empty.SBAK");
    // A path that does not exist cannot be read, yet the write still reports success, with no
    // records.
    const BackupWriteResult result =
        WriteBackupFile(file, {folder + QStringLiteral("/missing")}, kTime);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.written, 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file equals a header built for zero records, so nothing at all follows the header.
    EXPECT_EQ(f.readAll(), BuildBackupHeader(kTime, 0));
}

TEST(BackupWriter, OverwritingALongerBackupKeepsItsTailUnreached)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("writer_overwrite"));
    QStringList items;
    for (int i = 0; i < 3; ++i)
        items.append(MakeObject(folder, QStringLiteral("f%1").arg(i), false, kSaved));
    const QString file = folder + QStringLiteral("/b.SBAK");
    ASSERT_TRUE(WriteBackupFile(file, items, kTime).ok);
    const qint64 before = QFileInfo(file).size();
    // items.mid(2) keeps only the third object, so the second write puts one record over the old
    // three-record file.
    ASSERT_TRUE(WriteBackupFile(file, items.mid(2), kTime).ok);
    // An unchanged size means the rewrite does not shorten the file, and the old records stay past
    // the new one.
    EXPECT_EQ(QFileInfo(file).size(), before);
    const BackupContents contents = ReadFile(file);
    // Only one item comes back because the header's count of one bounds the reading, leaving the
    // old tail unread.
    ASSERT_EQ(contents.items.size(), 1);
    EXPECT_EQ(contents.items[0].path, items[2]);
}

TEST(BackupWriter, UnwritableFileIsReported)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("writer_fail"));
    const BackupWriteResult result =
        WriteBackupFile(folder + QStringLiteral("/no/such/folder/b.SBAK"), {}, kTime);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

// --- restore -----------------------------------------------------------------------------------

struct RestoreCase
{
    // Suffix for the case's folder and the name of the test instance.
    const char* name;
    bool isFolder;
    const char* savedOwner; // as the backup names it
    // Owner SID the object must carry after the restore.
    Sid expectedOwner;
};

class RestoreTest : public testing::TestWithParam<RestoreCase>
{};

TEST_P(RestoreTest, BringsBackDaclAndOwner)
{
    REQUIRE_NTFS_VOLUME();
    const RestoreCase& c = GetParam();
    const QString folder = testsupport::freshFolder(QStringLiteral("restore_") + c.name);
    const QString path = MakeObject(folder, QStringLiteral("object"), c.isFolder, kSaved);
    ASSERT_FALSE(path.isEmpty());
    const QString file = folder + QStringLiteral("/r.SBAK");
    ASSERT_TRUE(WriteBackupFile(file, {path}, kTime).ok);
    BackupContents contents = ReadFile(file);
    ASSERT_EQ(contents.items.size(), 1);
    // The case's owner name replaces the saved one before restoring, so each owner lookup is
    // exercised without writing a separate backup per case.
    contents.items[0].owner = QString::fromUtf8(c.savedOwner);

    // The object is changed after the backup, so the restore has something to undo.
    ASSERT_TRUE(WriteDescriptorAttribute(path, kChanged).isEmpty());
    EXPECT_EQ(RestoreSecurity(path, contents.items[0].descriptor, contents.items[0].owner),
              RestoreOutcome::Succeeded);
    const SecurityDescriptor after = StoredDescriptor(path);
    const SecurityDescriptor expected = *SecurityDescriptor::fromBytes(kSaved);
    EXPECT_EQ(after.dacl(), expected.dacl());
    // Only the bits under SE_DACL_CONTROL_BITS are compared, so the protected flag from kSaved
    // must come back, while other control bits are not checked.
    EXPECT_EQ(after.control() & SE_DACL_CONTROL_BITS, expected.control() & SE_DACL_CONTROL_BITS);
    ASSERT_TRUE(after.owner());
    EXPECT_EQ(after.owner()->toString(), c.expectedOwner.toString());
    EXPECT_EQ(after.group(), expected.group());
}

// The last two cases give an owner name that does not resolve and an empty one; both are expected
// to succeed with Administrators as the owner.
INSTANTIATE_TEST_SUITE_P(
    Owners, RestoreTest,
    testing::Values(RestoreCase{"file_saved_owner", false, "SYSTEM", Sid::localSystem()},
                    RestoreCase{"folder_saved_owner", true, "SYSTEM", Sid::localSystem()},
                    RestoreCase{"owner_gone", false, "Former Employee", Sid::administrators()},
                    RestoreCase{"owner_empty", true, "", Sid::administrators()}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadDescriptorCase
{
    const char* name;
    // Saved bytes handed straight to RestoreSecurity, without going through a backup file.
    QByteArray bytes;
};

class BadSavedDescriptorTest : public testing::TestWithParam<BadDescriptorCase>
{};

TEST_P(BadSavedDescriptorTest, FailsAndLeavesTheObjectAsItWas)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("bad_") + GetParam().name);
    const QString path = MakeObject(folder, QStringLiteral("object"), false, kChanged);
    ASSERT_FALSE(path.isEmpty());
    // The owner name is valid, so the failure can only come from the bytes.
    EXPECT_EQ(RestoreSecurity(path, GetParam().bytes, QStringLiteral("SYSTEM")),
              RestoreOutcome::Failed);
    // For every case the attribute is byte-identical afterwards, so a rejected descriptor leads to
    // no partial write.
    EXPECT_EQ(ReadDescriptorAttribute(path), kChanged);
}

// The DACL-only form that the writer stores, rebuilt from kSaved on each call; it is the valid
// starting point for the malformed cases.
QByteArray DaclPart()
{
    return SecurityDescriptor::fromBytes(kSaved)->daclPart().bytes();
}

// replace() with the replacement's own length overwrites in place, so the result keeps the input's
// size; the argument is a copy, so the caller's bytes stay as they were.
QByteArray Patched(QByteArray bytes, qsizetype at, QByteArray with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

// Each case either starts from a valid DACL part and trims its last four bytes or overwrites a few
// bytes at a fixed offset, or else uses bytes that are not a descriptor at all.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, BadSavedDescriptorTest,
    testing::Values(
        BadDescriptorCase{"cut_short", DaclPart().left(DaclPart().size() - 4)},
        BadDescriptorCase{"dacl_offset_beyond",
                          Patched(DaclPart(), 16, QByteArray::fromHex("00100000"))},
        BadDescriptorCase{"wrong_revision", Patched(DaclPart(), 0, QByteArray::fromHex("02"))},
        BadDescriptorCase{"no_dacl", Patched(DaclPart(), 2, QByteArray::fromHex("0080"))},
        BadDescriptorCase{"random", QByteArray::fromHex("deadbeefdeadbeefdeadbeefdeadbeef00")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Restore, OneWriteAndARefusedWriteChangesNothing)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("restore_refused"));
    const QString path = MakeObject(folder, QStringLiteral("object"), false, kChanged);
    ASSERT_FALSE(path.isEmpty());
    DescriptorWriteFaults faults;
    // The plan makes the first descriptor write fail.
    faults.plan(DescriptorWriteFaults::Fault::FailWrite, 1);
    EXPECT_EQ(RestoreSecurity(path, DaclPart(), QStringLiteral("SYSTEM")), RestoreOutcome::Failed);
    EXPECT_EQ(faults.writes(), 1);
    // The refused write leaves the stored attribute exactly as it was.
    EXPECT_EQ(ReadDescriptorAttribute(path), kChanged);

    // With faults off, the second restore succeeds, and the counter is expected to read one again,
    // one write for the whole restore.
    faults.plan(DescriptorWriteFaults::Fault::None, 0);
    EXPECT_EQ(RestoreSecurity(path, DaclPart(), QStringLiteral("SYSTEM")),
              RestoreOutcome::Succeeded);
    EXPECT_EQ(faults.writes(), 1);
}

TEST(Restore, DeletedObjectIsNotFound)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("restore_deleted"));
    // A missing absolute path and a relative one both report NotFound rather than Failed.
    EXPECT_EQ(
        RestoreSecurity(folder + QStringLiteral("/gone"), DaclPart(), QStringLiteral("SYSTEM")),
        RestoreOutcome::NotFound);
    EXPECT_EQ(
        RestoreSecurity(QStringLiteral("relative/name"), DaclPart(), QStringLiteral("SYSTEM")),
        RestoreOutcome::NotFound);
}

TEST(Restore, WorkerPassesOverUnselectedAndEmptyRows)
{
    REQUIRE_NTFS_VOLUME();
    const QString folder = testsupport::freshFolder(QStringLiteral("restore_worker"));
    const QString a = MakeObject(folder, QStringLiteral("a"), false, kChanged);
    const QString b = MakeObject(folder, QStringLiteral("b"), false, kChanged);
    const QString c = MakeObject(folder, QStringLiteral("c"), true, kChanged);
    // Each row gives its number, path, descriptor, owner name and whether it is selected: row 1
    // points at a missing object, row 2 is unselected and row 3 has no descriptor.
    RestoreWorker worker({{0, a, DaclPart(), QStringLiteral("SYSTEM"), true},
                          {1, folder + QStringLiteral("/gone"), DaclPart(), QString(), true},
                          {2, b, DaclPart(), QStringLiteral("SYSTEM"), false},
                          {3, c, QByteArray(), QStringLiteral("SYSTEM"), true}});
    // Each report keeps the row, the outcome as an int and the running position.
    QList<std::array<int, 3>> reports;
    int finished = 0;
    QObject::connect(&worker, &RestoreWorker::rowDone, [&](int row, int outcome, int position) {
        reports.append({row, outcome, position});
    });
    QObject::connect(&worker, &RestoreWorker::finished, [&] { ++finished; });
    // run() is called directly on this thread, so both connections fire before it returns.
    worker.run();
    EXPECT_EQ(finished, 1);
    // The position counts every row handled, skipped ones included, so it runs 1 to 4; an
    // unselected row and a row without a descriptor are both Skipped.
    const QList<std::array<int, 3>> expected = {{0, int(RestoreOutcome::Succeeded), 1},
                                                {1, int(RestoreOutcome::NotFound), 2},
                                                {2, int(RestoreOutcome::Skipped), 3},
                                                {3, int(RestoreOutcome::Skipped), 4}};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(StoredDescriptor(a).dacl(), SecurityDescriptor::fromBytes(kSaved)->dacl());
    // Skipped rows keep kChanged byte for byte, the folder c included.
    EXPECT_EQ(ReadDescriptorAttribute(b), kChanged);
    EXPECT_EQ(ReadDescriptorAttribute(c), kChanged);
}

} // namespace
