// The backup file's bytes against a file laid out by hand, and the reader on damaged files.
#include "zal/backup/backup_format.h"
#include "zal/backup/backup_writer.h"

#include <QRandomGenerator>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace zal;

// A text field built without the program's helpers: UTF-16LE code units, zero padded.
QByteArray Field(const std::u16string& text, int bytes)
{
    // The zero fill gives both the terminator and the padding; callers keep text shorter than
    // bytes / 2 code units.
    QByteArray out(bytes, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        out[int(2 * i)] = char(text[i] & 0xFF);
        out[int(2 * i + 1)] = char(text[i] >> 8);
    }
    return out;
}

// Little-endian: 2 becomes the bytes 02 00 00 00.
QByteArray U32(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}

QByteArray HandHeader(const std::u16string& time, quint32 count)
{
    // 32-byte magic, one byte at offset 32 (which the version_byte_ignored case overwrites), a
    // zero byte, a 64-byte time, 2 zero bytes and a 4-byte count at offset 100: 104 bytes in all.
    QByteArray h = Field(u"QOR_ZAL_BAK", 32);
    h.append(char(0x15));
    h.append(char(0));
    h.append(Field(time, 64));
    h.append(2, '\0');
    h.append(U32(count));
    return h;
}

QByteArray HandRecord(const std::u16string& path, const std::u16string& owner,
                      const QByteArray& descriptor)
{
    // A 600-byte path and a 128-byte owner, then the descriptor's length and the descriptor
    // itself: 732 fixed bytes plus the descriptor.
    QByteArray r = Field(path, 600);
    r.append(Field(owner, 128));
    r.append(U32(quint32(descriptor.size())));
    r.append(descriptor);
    return r;
}

// A small DACL-only descriptor: revision 1, control 0x8004, DACL at 20 with no entries.
const QByteArray kDescriptor = QByteArray::fromHex("0100048000000000000000000000000014000000"
                                                   "0200080000000000");

TEST(BackupFormat, HeaderAndRecordsMatchAFileBuiltByHand)
{
    // The second record stores only the first 20 bytes of the descriptor, so the length field must
    // follow the given descriptor, not a fixed size.
    const QByteArray expected = HandHeader(u"2026-12-15 11:22:33", 2) +
                                HandRecord(u"/mnt/c/Users/Ann/notes.txt", u"Ann", kDescriptor) +
                                HandRecord(u"/mnt/c/Data", u"Administrators", kDescriptor.left(20));
    const QByteArray written =
        BuildBackupHeader(QStringLiteral("2026-12-15 11:22:33"), 2) +
        BuildBackupRecord(QStringLiteral("/mnt/c/Users/Ann/notes.txt"), QStringLiteral("Ann"),
                          kDescriptor) +
        BuildBackupRecord(QStringLiteral("/mnt/c/Data"), QStringLiteral("Administrators"),
                          kDescriptor.left(20));
    // kDescriptor is 28 bytes, so two records add 732 + 28 + 732 + 20 to the 104-byte header.
    ASSERT_EQ(written.size(), 104 + 732 + kDescriptor.size() + 732 + 20);
    // Hex text is compared, so a mismatch prints readable bytes.
    EXPECT_EQ(written.toHex(), expected.toHex());
}

TEST(BackupFormat, LongTextsAreCutToTheirRoomLessOne)
{
    // A 320-character path and a 70-character owner. The fields hold 300 and 64 code units, and
    // one unit is kept for the terminator, so 299 and 63 survive.
    const QString path = QStringLiteral("/") + QString(319, QLatin1Char('p'));
    const QString owner(70, QLatin1Char('o'));
    const QByteArray record = BuildBackupRecord(path, owner, kDescriptor);
    EXPECT_EQ(record.mid(0, 600).toHex(), Field(path.left(299).toStdU16String(), 600).toHex());
    EXPECT_EQ(record.mid(600, 128).toHex(), Field(owner.left(63).toStdU16String(), 128).toHex());

    BackupContents contents;
    // A header with an empty time and a count of 1 is enough to read the single record back.
    ASSERT_EQ(ParseBackup(BuildBackupHeader(QString(), 1) + record, &contents),
              BackupReadStatus::Ok);
    ASSERT_EQ(contents.items.size(), 1);
    EXPECT_EQ(contents.items[0].path, path.left(299));
    EXPECT_EQ(contents.items[0].owner, owner.left(63));
}

struct NameCase
{
    const char* chosen;
    const char* stored;
};

class BackupFileNameTest : public testing::TestWithParam<NameCase>
{};

TEST_P(BackupFileNameTest, ExtensionRule)
{
    EXPECT_EQ(BackupFileName(QString::fromUtf8(GetParam().chosen)),
              QString::fromUtf8(GetParam().stored));
}

// ".SBAK" is appended unless the name already ends in ".sbak", in any mix of case. A different
// extension, "SBAK" without its dot, or ".SBAK" in the middle of the name all get it appended.
INSTANTIATE_TEST_SUITE_P(Names, BackupFileNameTest,
                         testing::Values(NameCase{"/tmp/b", "/tmp/b.SBAK"},
                                         NameCase{"/tmp/b.sbak", "/tmp/b.sbak"},
                                         NameCase{"/tmp/b.SBaK", "/tmp/b.SBaK"},
                                         NameCase{"/tmp/b.bak", "/tmp/b.bak.SBAK"},
                                         NameCase{"/tmp/bSBAK", "/tmp/bSBAK.SBAK"},
                                         NameCase{"/tmp/b.SBAK.txt", "/tmp/b.SBAK.txt.SBAK"}));

TEST(BackupFormat, CreationTimeText)
{
    const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7));
    // Each part is zero-padded to two digits, in year-month-day hour:minute:second order.
    EXPECT_EQ(BackupCreationTime(t), QStringLiteral("2026-03-04 05:06:07"));
}

// --- damaged files ------------------------------------------------------------------------------

QByteArray GoodFile(int records)
{
    // Every record gets the path "/v/item" plus its index, so DamagedBackupTest can tell which
    // records were read.
    QByteArray file = BuildBackupHeader(QStringLiteral("2026-12-15 10:00:00"), quint32(records));
    for (int i = 0; i < records; ++i)
        file += BuildBackupRecord(QStringLiteral("/v/item%1").arg(i), QStringLiteral("Ann"),
                                  kDescriptor);
    return file;
}

QByteArray WithU32(QByteArray file, qsizetype at, quint32 value)
{
    // The file is taken by value, so good stays intact for the next case.
    file.replace(at, 4, U32(value));
    return file;
}

// 104 header bytes plus the first record's 732 fixed bytes and its 28-byte descriptor: 864.
constexpr qsizetype kRecord2 = 104 + 732 + 28; // second record's offset
// The length field follows the 600-byte path and the 128-byte owner: 864 + 728 = 1592.
constexpr qsizetype kLength2 = kRecord2 + 728; // its length field

// The case name used as the test name, the file bytes, the expected status, and how many leading
// records must be read intact.
struct DamageCase
{
    const char* name;
    QByteArray bytes;
    BackupReadStatus status;
    int rows;
};

class DamagedBackupTest : public testing::TestWithParam<DamageCase>
{};

TEST_P(DamagedBackupTest, ReadsCleanlyKeepingCompleteRows)
{
    BackupContents contents;
    EXPECT_EQ(ParseBackup(GetParam().bytes, &contents), GetParam().status);
    ASSERT_EQ(contents.items.size(), GetParam().rows);
    // The rows read must be the file's first records, in order, with their descriptors unchanged.
    for (int i = 0; i < GetParam().rows; ++i) {
        EXPECT_EQ(contents.items[i].path, QStringLiteral("/v/item%1").arg(i));
        EXPECT_EQ(contents.items[i].descriptor, kDescriptor);
    }
}

std::vector<DamageCase> DamageCases()
{
    const QByteArray good = GoodFile(3);
    QByteArray lowerMagic = good;
    lowerMagic.replace(0, 32, Field(u"qor_zal_bak", 32));
    QByteArray longerMagic = good;
    longerMagic.replace(0, 32, Field(u"QOR_ZAL_BAK2", 32));
    QByteArray otherVersion = good;
    otherVersion[32] = char(0x7F);
    // The count at offset 100 only caps the records read: a count above the records present reads
    // just what is there, and a count of 1 stops after one record. A second record that is cut, or
    // whose length points past the end, is dropped while the first is kept. A file of exactly 104
    // bytes reads as empty but valid, and 103 bytes is rejected. The magic must match all 32
    // bytes, in the same case; "QOR_ZAL_BAK2" puts a unit where a zero is expected.
    return {
        {"intact", good, BackupReadStatus::Ok, 3},
        {"count_beyond_records", WithU32(good, 100, 50), BackupReadStatus::Ok, 3},
        {"count_huge", WithU32(good, 100, 0xFFFFFFFFu), BackupReadStatus::Ok, 3},
        {"count_below_records", WithU32(good, 100, 1), BackupReadStatus::Ok, 1},
        {"record_cut_short", good.left(kRecord2 + 500), BackupReadStatus::Ok, 1},
        {"descriptor_cut_short", good.left(kRecord2 + 732 + 10), BackupReadStatus::Ok, 1},
        {"length_beyond_file", WithU32(good, kLength2, 0x7FFFFFFFu), BackupReadStatus::Ok, 1},
        {"length_max", WithU32(good, kLength2, 0xFFFFFFFFu), BackupReadStatus::Ok, 1},
        {"header_only", good.left(104), BackupReadStatus::Ok, 0},
        {"header_cut_short", good.left(103), BackupReadStatus::UnknownFormat, 0},
        {"empty", QByteArray(), BackupReadStatus::UnknownFormat, 0},
        {"magic_lower_case", lowerMagic, BackupReadStatus::UnknownFormat, 0},
        {"magic_longer", longerMagic, BackupReadStatus::UnknownFormat, 0},
        {"version_byte_ignored", otherVersion, BackupReadStatus::Ok, 3},
    };
}

// Each case is named after its name field, so test output shows which damage failed.
INSTANTIATE_TEST_SUITE_P(Files, DamagedBackupTest, testing::ValuesIn(DamageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackupFormat, TextsWithoutTerminatorFillTheirField)
{
    QByteArray file = GoodFile(1);
    // Fields with no zero unit: 600 bytes of 'A' read as 300 units of 0x4141, and the owner as 64
    // units of 0x4242, so the whole field is used. The descriptor that follows still reads
    // correctly.
    file.replace(104, 600, QByteArray(600, 'A'));
    file.replace(104 + 600, 128, QByteArray(128, 'B'));
    BackupContents contents;
    ASSERT_EQ(ParseBackup(file, &contents), BackupReadStatus::Ok);
    ASSERT_EQ(contents.items.size(), 1);
    EXPECT_EQ(contents.items[0].path, QString(300, QChar(0x4141)));
    EXPECT_EQ(contents.items[0].owner, QString(64, QChar(0x4242)));
    EXPECT_EQ(contents.items[0].descriptor, kDescriptor);
}

TEST(BackupFormat, RandomBytesAfterAGoodHeaderNeverCrash)
{
    // A fixed seed of 1234 makes every run use the same 300 files, so a failure can be reproduced.
    QRandomGenerator random(1234);
    for (int round = 0; round < 300; ++round) {
        // The header declares 0 to 7 records and is followed by up to 3999 random bytes.
        QByteArray file = BuildBackupHeader(QString(), random.bounded(0, 8));
        const int size = random.bounded(0, 4000);
        for (int i = 0; i < size; ++i)
            file.append(char(random.bounded(256)));
        // Lengths that point anywhere, including far beyond the end.
        BackupContents contents;
        ASSERT_EQ(ParseBackup(file, &contents), BackupReadStatus::Ok);
        // No more items are read than the header declares.
        EXPECT_LE(contents.items.size(), qsizetype(contents.declaredCount));
        qsizetype used = 104;
        for (const BackupItem& item : contents.items)
            used += 732 + item.descriptor.size();
        // The header plus each item's 732 fixed bytes and its descriptor must fit inside the file.
        EXPECT_LE(used, file.size());
    }
}

} // namespace
