/*
 * Checks the descriptor-file helpers. IsDescriptorFile is run over three valid descriptors built
 * with SecurityDescriptor and a table of cut, padded, patched, random and text inputs, and must
 * accept only the valid ones. WriteDescriptorFile and ReadDescriptorFile must round-trip bytes
 * exactly and replace an existing file whole. A bad file must read as NotADescriptor, a missing
 * one as Unreadable, and neither may touch the caller's buffer.
 */
#include "zal/advanced/descriptor_file.h"
#include "zal/platform/security_descriptor.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace zal;

// A DACL-only descriptor as an export of a live object holds it.
QByteArray DaclOnly()
{
    // No owner or group, so their offsets are zero, the form a live object's export has.
    SecurityDescriptor sd;
    sd.setDacl(Acl(
        {Ace::allow(Sid::everyone(), 0x1F01FF, 0x03), Ace::deny(Sid::guests(), 0x10000, 0x10)}));
    sd.setControl(SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED);
    return sd.bytes();
}

QByteArray WithOwnerAndGroup()
{
    SecurityDescriptor sd;
    sd.setOwner(Sid::administrators());
    sd.setGroup(Sid::users());
    sd.setDacl(Acl({Ace::allow(Sid::localSystem(), 0x1F01FF)}));
    return sd.bytes();
}

// Header only: a null DACL adds no ACL bytes, yet the file is still accepted.
QByteArray NullDacl()
{
    SecurityDescriptor sd;
    sd.setNullDacl();
    return sd.bytes();
}

// A fixed seed makes each random case the same on every run.
QByteArray RandomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

struct FileCase
{
    const char* name;
    QByteArray bytes;
    bool accepted;
};

// Makes gtest name each case in its output instead of dumping the bytes.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class DescriptorFileCheck : public testing::TestWithParam<FileCase>
{};

TEST_P(DescriptorFileCheck, AcceptsOnlyWholeDescriptors)
{
    EXPECT_EQ(IsDescriptorFile(GetParam().bytes), GetParam().accepted);
}

// bytes is taken by value, so each case patches its own copy.
QByteArray Patched(QByteArray bytes, int at, char value)
{
    bytes[at] = value;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DescriptorFileCheck,
    testing::Values(FileCase{"dacl_only", DaclOnly(), true},
                    FileCase{"owner_group_dacl", WithOwnerAndGroup(), true},
                    FileCase{"null_dacl_header_only", NullDacl(), true},
                    FileCase{"empty", QByteArray(), false},
                    FileCase{"header_cut", DaclOnly().left(12), false},
                    FileCase{"acl_cut", DaclOnly().left(DaclOnly().size() - 4), false},
                    FileCase{"owner_cut", WithOwnerAndGroup().chopped(8), false},
                    FileCase{"trailing_bytes", DaclOnly() + QByteArray(16, 'x'), false},
                    FileCase{"revision_2", Patched(DaclOnly(), 0, 2), false},
                    FileCase{"not_self_relative", Patched(DaclOnly(), 3, 0), false},
                    FileCase{"dacl_offset_past_end", Patched(DaclOnly(), 16, char(0xF0)), false},
                    FileCase{"random_100", RandomBytes(100, 7), false},
                    FileCase{"random_4096", RandomBytes(4096, 11), false},
                    FileCase{"text", QByteArray("not a descriptor at all, just words\n"), false}));

TEST(DescriptorFile, WrittenFileReadsBackByteForByte)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("saved.sd"));
    ASSERT_TRUE(WriteDescriptorFile(name, WithOwnerAndGroup()));
    QByteArray read;
    ASSERT_EQ(ReadDescriptorFile(name, &read), DescriptorFileRead::Ok);
    EXPECT_EQ(read, WithOwnerAndGroup());

    // An existing file is replaced whole.
    ASSERT_TRUE(WriteDescriptorFile(name, NullDacl()));
    ASSERT_EQ(ReadDescriptorFile(name, &read), DescriptorFileRead::Ok);
    EXPECT_EQ(read, NullDacl());
}

TEST(DescriptorFile, BadOrMissingFilesLeaveTheBufferAlone)
{
    QTemporaryDir dir;
    const QString truncated = dir.filePath(QStringLiteral("cut.sd"));
    QFile file(truncated);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DaclOnly().left(30));
    file.close();

    // The buffer is preset so the test can show that neither failed read overwrites it.
    QByteArray buffer("kept");
    EXPECT_EQ(ReadDescriptorFile(truncated, &buffer), DescriptorFileRead::NotADescriptor);
    EXPECT_EQ(ReadDescriptorFile(dir.filePath(QStringLiteral("none")), &buffer),
              DescriptorFileRead::Unreadable);
    EXPECT_EQ(buffer, QByteArray("kept"));
    // A write into folders that do not exist must return false.
    EXPECT_FALSE(WriteDescriptorFile(dir.filePath(QStringLiteral("no/such/folder/x")), DaclOnly()));
}

} // namespace
