/*
 * Tests ProfileFile, an INI-style text store. Section and key names match case-insensitively.
 * Edits keep comments, blank lines and unknown lines where they are, and render writes the text
 * back with LF line ends. load and save move the text to and from a file.
 */
#include "zal/platform/profile_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using zal::ProfileFile;

TEST(ProfileFile, ReadsCaseInsensitiveNamesAndKeepsOtherLines)
{
    ProfileFile p;
    // The input uses CRLF, but render must emit plain LF.
    p.parse(QStringLiteral("; comment\r\n[State]\r\nviewmode = 1\r\n\r\n[other]\r\nx=\"a b\"\r\n"));
    EXPECT_EQ(p.readInt(QStringLiteral("STATE"), QStringLiteral("VIEWMODE"), 2), 1);
    // The surrounding quotes are stripped from the value.
    EXPECT_EQ(p.readString(QStringLiteral("OTHER"), QStringLiteral("X")), QStringLiteral("a b"));
    EXPECT_EQ(p.readString(QStringLiteral("STATE"), QStringLiteral("NONE"), QStringLiteral("d")),
              QStringLiteral("d"));

    // The existing section is found despite the case difference, and the new key goes after its
    // last key, before the blank line. A new section is appended at the end under the name as
    // given, and an empty value is written as "K=".
    p.writeInt(QStringLiteral("state"), QStringLiteral("WND_LEFT"), -5);
    p.writeString(QStringLiteral("NEW"), QStringLiteral("K"), QString());
    EXPECT_EQ(p.render(), QStringLiteral("; comment\n[State]\nviewmode = 1\nWND_LEFT=-5\n\n"
                                         "[other]\nx=\"a b\"\n[NEW]\nK=\n"));
}

// A raw value text and the integer readInt must return for it.
struct IntCase
{
    const char* value;
    int expected;
};

class ProfileFileInt : public ::testing::TestWithParam<IntCase>
{};

// Numbers are read like the platform's profile functions: leading digits, else 0.
TEST_P(ProfileFileInt, ParsesLeadingNumber)
{
    ProfileFile p;
    // The value is appended unchanged after "K=". A default of 77 shows that a key that is present
    // but not numeric reads as 0, not as the default.
    p.parse(QStringLiteral("[S]\nK=") + QString::fromUtf8(GetParam().value));
    EXPECT_EQ(p.readInt(QStringLiteral("S"), QStringLiteral("K"), 77), GetParam().expected);
}

// "4294967297" is 2^32 + 1, so it comes back as 1 after wrapping to 32 bits. Surrounding spaces
// and trailing text are ignored.
INSTANTIATE_TEST_SUITE_P(Values, ProfileFileInt,
                         ::testing::Values(IntCase{"12", 12}, IntCase{" 7 ", 7}, IntCase{"-3", -3},
                                           IntCase{"15px", 15}, IntCase{"abc", 0}, IntCase{"", 0},
                                           IntCase{"4294967297", 1}));

TEST(ProfileFile, SaveAndLoadRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.ini"));
    // load returns false when the file does not exist.
    ProfileFile missing(path);
    EXPECT_FALSE(missing.load());

    ProfileFile p(path);
    p.writeString(QStringLiteral("INFO"), QStringLiteral("COUNT"), QStringLiteral("2"));
    // The non-ASCII value must survive save and load unchanged.
    p.writeString(QStringLiteral("1"), QStringLiteral("NAME"), QStringLiteral("文件 ä"));
    ASSERT_TRUE(p.save());

    ProfileFile q(path);
    ASSERT_TRUE(q.load());
    // Sections come back in the order they were written.
    EXPECT_EQ(q.sectionNames(), (QStringList{QStringLiteral("INFO"), QStringLiteral("1")}));
    EXPECT_EQ(q.readString(QStringLiteral("1"), QStringLiteral("name")), QStringLiteral("文件 ä"));
    // Both removals match names case-insensitively. Removing the only key leaves its empty section
    // header in place.
    q.removeSection(QStringLiteral("info"));
    q.removeKey(QStringLiteral("1"), QStringLiteral("NAME"));
    EXPECT_EQ(q.render(), QStringLiteral("[1]\n"));
}
