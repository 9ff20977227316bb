/*
 * Tests lookup of numbered resource strings and splitting of ';'-separated field lists. Unknown
 * numbers give an empty string. Known ones return their text exactly, including non-ASCII
 * punctuation and embedded newlines. The ExtractField cases pin the splitting rules: empty
 * positions before or between separators still count as fields, a list without ';' is its own
 * field 0, and indices below zero or past the last field give an empty string.
 */
#include "zal/res/string_table.h"

#include <gtest/gtest.h>

namespace {

using zal::ExtractField;

TEST(StringTable, UnknownNumberIsEmpty)
{
    EXPECT_TRUE(zal::LoadResString(0).isEmpty());
    EXPECT_TRUE(zal::LoadResString(188888).isEmpty());
}

TEST(StringTable, TextsKeepTheirExactCharacters)
{
    EXPECT_EQ(zal::LoadResString(197), QStringLiteral("Parent Object"));
    // The apostrophe in "object’s" is U+2019, not ASCII.
    EXPECT_TRUE(zal::LoadResString(195).contains(QStringLiteral("The object\u2019s owner")));
    EXPECT_TRUE(zal::LoadResString(194).contains(QLatin1Char('\n')));
    // Field 1 itself holds a blank line, so newlines do not separate fields.
    EXPECT_EQ(zal::LoadResStringField(189, 1),
              QStringLiteral("Create a Null DACL\n\nA null DACL grants full access to any user "
                             "that requests it."));
    EXPECT_EQ(zal::LoadResStringField(189, 3), QStringLiteral("Do you want to continue?"));
}

struct FieldCase
{
    const char* list;
    int index;
    const char* expected;
};

class ExtractFieldTest : public testing::TestWithParam<FieldCase>
{};

TEST_P(ExtractFieldTest, PicksTheField)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(ExtractField(QString::fromUtf8(c.list), c.index), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ExtractFieldTest,
    testing::Values(FieldCase{"Allow;Deny;", 0, "Allow"}, FieldCase{"Allow;Deny;", 1, "Deny"},
                    FieldCase{"Allow;Deny;", 2, ""}, FieldCase{"Allow;Deny;", 3, ""},
                    FieldCase{"Allow;Deny;", 100, ""}, FieldCase{"Allow;Deny;", -1, ""},
                    FieldCase{";Type;;Allow;", 0, ""}, FieldCase{";Type;;Allow;", 1, "Type"},
                    FieldCase{";Type;;Allow;", 2, ""}, FieldCase{";Type;;Allow;", 3, "Allow"},
                    FieldCase{"no separator", 0, "no separator"}, FieldCase{"no separator", 1, ""},
                    FieldCase{"", 0, ""}));

} // namespace
