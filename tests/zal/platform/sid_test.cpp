/*
 * Tests Sid in its text form and its binary form: both must describe the same value. It also
 * covers rejection of malformed text and bytes, the invalid default, SIDs for Unix users and
 * groups, and hashing by value.
 */
#include "zal/platform/sid.h"

#include <QSet>
#include <gtest/gtest.h>

using zal::Sid;

namespace {

struct SidCase
{
    const char* text;
    const char* hex; // binary form
};

// Prints a parameter as its SID text in gtest's failure output.
void PrintTo(const SidCase& c, std::ostream* os) { *os << c.text; }

class SidForms : public ::testing::TestWithParam<SidCase>
{};

TEST_P(SidForms, StringAndBytesAgree)
{
    const SidCase c = GetParam();
    const auto fromText = Sid::fromString(QString::fromLatin1(c.text));
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->bytes().toHex(), QByteArray(c.hex));
    // length() is the byte count of the binary form.
    EXPECT_EQ(fromText->length(), QByteArray::fromHex(c.hex).size());

    qsizetype used = 0;
    // Extra bytes are appended so the test checks that fromBytes stops at the SID's own length and
    // reports how much it consumed through used.
    const QByteArray bytes = QByteArray::fromHex(c.hex) + QByteArray("trailing");
    const auto fromBytes = Sid::fromBytes(bytes, &used);
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(used, fromText->length());
    EXPECT_EQ(*fromBytes, *fromText);
    EXPECT_EQ(fromBytes->toString(), QString::fromLatin1(c.text));
}

// The cases include an authority too large for decimal text, which is written in 0x form, and
// S-1-5 with no sub-authorities.
INSTANTIATE_TEST_SUITE_P(
    Known, SidForms,
    ::testing::Values(SidCase{"S-1-1-0", "010100000000000100000000"},
                      SidCase{"S-1-5-32-544", "01020000000000052000000020020000"},
                      SidCase{"S-1-5-18", "010100000000000512000000"},
                      SidCase{"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
                              "010600000000000550000000b589fb381984c2cb5c6c236d5700776ec0026487"},
                      SidCase{"S-1-22-1-1000", "0102000000000016010000"
                                               "00e8030000"},
                      SidCase{"S-1-0x123456789ABC-7", "0101123456789abc07000000"},
                      SidCase{"S-1-5", "010000000000"
                                       "0005"}));

TEST(Sid, RejectsMalformedText)
{
    // Limits: a sub-authority must fit in 32 bits (4294967296 is one too many), the authority must
    // be below 2^48 (281474976710656), and at most 15 sub-authorities are allowed. Empty parts and
    // embedded spaces fail.
    for (const char* text :
         {"", "S", "S-1", "S-2-5-32", "X-1-5-32", "S-1-x", "S-1-5-", "S-1--5", "S-1-5-4294967296",
          "S-1-281474976710656", "S-1-5- 32", "S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16"})
        EXPECT_FALSE(Sid::fromString(QString::fromLatin1(text))) << text;
    // A lowercase "s" prefix is accepted.
    EXPECT_TRUE(Sid::fromString(u"s-1-5-32-544"));
    EXPECT_TRUE(Sid::fromString(u"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15"));
}

TEST(Sid, RejectsMalformedBytes)
{
    const QByteArray admins = Sid::administrators().bytes();
    for (qsizetype n = 0; n < admins.size(); ++n)
        EXPECT_FALSE(Sid::fromBytes(admins.first(n))) << "truncated to " << n;
    QByteArray badRevision = admins;
    badRevision[0] = 2;
    EXPECT_FALSE(Sid::fromBytes(badRevision));
    // 64 zero bytes are enough for 16 four-byte sub-authorities, so the failure comes from the
    // count and not from truncation.
    QByteArray tooMany = QByteArray::fromHex("0110000000000005") + QByteArray(64, '\0');
    EXPECT_FALSE(Sid::fromBytes(tooMany)); // 16 sub-authorities
}

TEST(Sid, InvalidSidHasNoForm)
{
    const Sid none;
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(none.bytes().isEmpty());
    EXPECT_TRUE(none.toString().isEmpty());
    // An authority of 1 << 48 is out of range, and 16 sub-authorities are one too many, so both
    // are invalid.
    EXPECT_FALSE(Sid(quint64(1) << 48, {1}).isValid());
    EXPECT_FALSE(Sid(5, QList<quint32>(16, 1)).isValid());
}

TEST(Sid, UnixAccounts)
{
    EXPECT_EQ(Sid::unixUser(1000).toString(), QStringLiteral("S-1-22-1-1000"));
    EXPECT_EQ(Sid::unixGroup(0).toString(), QStringLiteral("S-1-22-2-0"));
    // unixUid answers only for user SIDs and unixGid only for group SIDs; any other SID gives an
    // empty optional.
    EXPECT_EQ(Sid::unixUser(42).unixUid(), 42u);
    EXPECT_FALSE(Sid::unixUser(42).unixGid());
    EXPECT_EQ(Sid::unixGroup(7).unixGid(), 7u);
    EXPECT_FALSE(Sid::administrators().unixUid());
}

TEST(Sid, HashesByValue)
{
    // Everyone and the parsed "S-1-1-0" are equal and collapse into one element.
    QSet<Sid> set{Sid::everyone(), *Sid::fromString(u"S-1-1-0"), Sid::administrators()};
    EXPECT_EQ(set.size(), 2);
    EXPECT_TRUE(set.contains(Sid(1, {0})));
    EXPECT_NE(Sid::users(), Sid::administrators());
    // rid is the last sub-authority: 544 in S-1-5-32-544.
    EXPECT_EQ(Sid::administrators().rid(), 544u);
}

} // namespace
