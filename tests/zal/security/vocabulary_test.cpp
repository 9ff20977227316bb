/*
 * Checks the engine's pure translation tables against fixed numbers, with nothing touching a
 * volume. It covers how generic access bits expand into specific ones, and how a stored ACE flag
 * byte splits into the inherited mark and a scope with its menu text and position. It also checks
 * the names and masks of the access-right rows and the fixed words of the entry list. It checks
 * how an ACE becomes a record with its mask in the allow or deny field, and how allow and deny
 * masks classify into an access state. The parameterised tests pair each input with its exact
 * output, so each table row is one traced example.
 */
#include "zal/security/access_rights.h"
#include "zal/security/access_state.h"
#include "zal/security/ace_record.h"
#include "zal/security/apply_to.h"
#include "zal/security/word_lists.h"

#include <gtest/gtest.h>

namespace {

using namespace zal;

// One row holds a stored mask, the mask after expansion, and whether the expanded mask counts as
// full control.
struct ExpandCase
{
    std::uint32_t stored;
    std::uint32_t expanded;
    bool fullControl;
};

class ExpandGenericRightsTest : public testing::TestWithParam<ExpandCase>
{};

// Expansion ORs the specific set of each generic bit into the mask and keeps the generic bits
// themselves. IsFullControl is judged on the expanded value, so 0x10000000 alone counts as full
// control once it becomes 0x100F01FF.
TEST_P(ExpandGenericRightsTest, AddsSpecificBitsAndKeepsGenericOnes)
{
    const ExpandCase& c = GetParam();
    EXPECT_EQ(ExpandGenericRights(c.stored), c.expanded);
    EXPECT_EQ(IsFullControl(ExpandGenericRights(c.stored)), c.fullControl);
}

// Rows combine: 0xE0000000 gives 0x80020089 | 0x40000116 | 0x200200A9 = 0xE00201BF. Specific bits
// already present stay, so 0x800000A8 becomes 0x800200A9. 0xF01FE lacks bit 0x1 and so is not full
// control, while 0x1F01FF is full control even though it has bits beyond 0xF01FF.
INSTANTIATE_TEST_SUITE_P(Masks, ExpandGenericRightsTest,
                         testing::Values(ExpandCase{0x10000000, 0x100F01FF, true},
                                         ExpandCase{0x80000000, 0x80020089, false},
                                         ExpandCase{0x40000000, 0x40000116, false},
                                         ExpandCase{0x20000000, 0x200200A9, false},
                                         // No SYNCHRONIZE from any generic bit.
                                         ExpandCase{0xE0000000, 0xE00201BF, false},
                                         ExpandCase{0x800000A8, 0x800200A9, false},
                                         ExpandCase{0x1F01FF, 0x1F01FF, true},
                                         ExpandCase{0xF01FE, 0xF01FE, false},
                                         ExpandCase{0, 0, false}));

// storedFlags is the raw ACE flag byte. inherited and applyTo are what MakeAceRecord should split
// it into, and text is the scope's label.
struct ScopeCase
{
    std::uint8_t storedFlags;
    std::uint32_t inherited;
    std::uint8_t applyTo;
    const char* text;
};

class ApplyToTextTest : public testing::TestWithParam<ScopeCase>
{};

// How a stored flag byte splits into the inherited mark and the scope, and what the scope shows.
TEST_P(ApplyToTextTest, ExactByteMatchOnly)
{
    const ScopeCase& c = GetParam();
    // The access mask is fixed, so only the flag byte varies between rows.
    const AceRecord record = MakeAceRecord(ACCESS_ALLOWED_ACE_TYPE, c.storedFlags, 0x1F01FF);
    EXPECT_EQ(record.inherited, c.inherited);
    EXPECT_EQ(record.applyTo, c.applyTo);
    EXPECT_EQ(ApplyToText(record.applyTo), QString::fromUtf8(c.text));
}

// 0x13 splits into inherited 1 and scope 0x03, and 0x19 into 1 and 0x09. So the 0x10 bit is the
// inherited mark and is removed from the scope. Bytes outside the seven menu scopes, such as 0x07,
// 0x08, 0x04 and 0x0C, get no label at all.
INSTANTIATE_TEST_SUITE_P(
    Flags, ApplyToTextTest,
    testing::Values(ScopeCase{0x13, 1, 0x03, "This folder,subfolders and files"},
                    ScopeCase{0x00, 0, 0x00, "This folder only"},
                    ScopeCase{0x0B, 0, 0x0B, "Subfolders and files only"},
                    ScopeCase{0x19, 1, 0x09, "Files only"},
                    ScopeCase{0x07, 0, 0x07, ""}, // no-propagate makes it no scope
                    ScopeCase{0x08, 0, 0x08, ""}, ScopeCase{0x04, 0, 0x04, ""},
                    ScopeCase{0x1C, 1, 0x0C, ""}));

TEST(ApplyTo, PositionsAndFlagsRoundTripInMenuOrder)
{
    // Each position in the Apply to menu maps to one of these scope bytes, and ApplyToFlags and
    // ApplyToPosition must invert each other at every position.
    const std::uint8_t expected[] = {0x00, 0x03, 0x02, 0x01, 0x0B, 0x0A, 0x09};
    const char* texts[] = {"This folder only",
                           "This folder,subfolders and files",
                           "This folder and subfolders",
                           "This folder and files",
                           "Subfolders and files only",
                           "Subfolders only",
                           "Files only"};
    ASSERT_EQ(ApplyToTexts().size(), kApplyToCount);
    for (int pos = 0; pos < kApplyToCount; ++pos) {
        ASSERT_EQ(ApplyToFlags(pos), expected[pos]) << pos;
        EXPECT_EQ(ApplyToPosition(expected[pos]), pos);
        EXPECT_EQ(ApplyToText(expected[pos]), QString::fromUtf8(texts[pos]));
    }
    // Out-of-range positions and a byte with no menu entry give an empty optional, not a default
    // scope.
    EXPECT_FALSE(ApplyToFlags(-1));
    EXPECT_FALSE(ApplyToFlags(kApplyToCount));
    EXPECT_FALSE(ApplyToPosition(0x07));
}

TEST(AccessRights, NamesFromTheStringTableWithTheirMasks)
{
    // Index 0 is full control with mask 0xF01FF. Row 14 is past the last right and yields an empty
    // name with mask 0.
    EXPECT_EQ(AccessRightAt(0).name, QStringLiteral("Full control"));
    EXPECT_EQ(AccessRightAt(0).mask, 0xF01FFu);
    EXPECT_EQ(AccessRightAt(2).name, QStringLiteral("List folder / read data"));
    EXPECT_EQ(AccessRightAt(2).mask, 0x1u);
    EXPECT_EQ(AccessRightAt(kDeleteChildRight).name, QStringLiteral("Delete subfolders and files"));
    EXPECT_EQ(AccessRightAt(13).name, QStringLiteral("Take ownership"));
    EXPECT_EQ(AccessRightAt(13).mask, 0x80000u);
    EXPECT_TRUE(AccessRightAt(14).name.isEmpty());
    EXPECT_EQ(AccessRightAt(14).mask, 0u);

    // Full control is exactly the other thirteen together.
    std::uint32_t all = 0;
    // Starts at 1 to skip the full-control row itself, and requires every single right to have a
    // name.
    for (int i = 1; i < kAccessRightCount; ++i) {
        EXPECT_FALSE(AccessRightAt(i).name.isEmpty()) << i;
        all |= kAccessRightMasks[i];
    }
    EXPECT_EQ(all, kFullControlMask);
}

TEST(WordLists, FieldsByIndexAndEmptyPastTheEnd)
{
    // Each lookup returns an empty string past the end of its table instead of failing, as for ACE
    // types 2 and 5.
    EXPECT_EQ(AceTypeText(0), QStringLiteral("Allow"));
    EXPECT_EQ(AceTypeText(1), QStringLiteral("Deny"));
    EXPECT_TRUE(AceTypeText(2).isEmpty());
    EXPECT_TRUE(AceTypeText(5).isEmpty());

    EXPECT_EQ(AccessStateText(AccessState::Allowed), QStringLiteral("Allowed"));
    EXPECT_EQ(AccessStateText(AccessState::ReadOnly), QStringLiteral("Read Only"));
    EXPECT_EQ(AccessStateText(AccessState::Denied), QStringLiteral("Denied"));
    // An empty optional state has no text.
    EXPECT_TRUE(AccessStateText(std::optional<AccessState>()).isEmpty());

    // Columns 0, 2 and 7 have empty titles, and all eight are checked by index.
    const char* columns[] = {"", "Type", "", "Allow", "Deny", "Inherited From", "Apply to", ""};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(AceListColumnTitle(i), QString::fromUtf8(columns[i])) << i;
}

struct RecordCase
{
    std::uint8_t type;
    std::uint32_t stored;
    std::uint32_t allowMask;
    std::uint32_t denyMask;
};

class MakeAceRecordTest : public testing::TestWithParam<RecordCase>
{};

// Flags are 0 here, so only the type decides the field. Type 0 puts the expanded mask in
// allowMask, type 1 puts it in denyMask, and the other field stays 0.
TEST_P(MakeAceRecordTest, MaskGoesToTheFieldOfItsType)
{
    const RecordCase& c = GetParam();
    const AceRecord record = MakeAceRecord(c.type, 0, c.stored);
    EXPECT_EQ(record.aceType, c.type);
    EXPECT_EQ(record.allowMask, c.allowMask);
    EXPECT_EQ(record.denyMask, c.denyMask);
}

// 0x10000000 is stored as 0x100F01FF in whichever field applies, which shows that the record holds
// the expanded mask. Types 5 and 9 leave both fields 0.
INSTANTIATE_TEST_SUITE_P(Types, MakeAceRecordTest,
                         testing::Values(RecordCase{0, 0x10000000, 0x100F01FF, 0},
                                         RecordCase{1, 0x10000000, 0, 0x100F01FF},
                                         RecordCase{1, 0x1, 0, 0x1},
                                         // object and callback types carry no masks
                                         RecordCase{5, 0x1F01FF, 0, 0},
                                         RecordCase{9, 0x1F01FF, 0, 0}));

struct StateCase
{
    std::uint32_t allowed;
    std::uint32_t denied;
    AccessState state;
};

class ClassifyMasksTest : public testing::TestWithParam<StateCase>
{};

// Classification looks only at the masks as given, with no expansion of generic bits.
TEST_P(ClassifyMasksTest, Classifies)
{
    const StateCase& c = GetParam();
    EXPECT_EQ(ClassifyMasks(c.allowed, c.denied), c.state);
}

// 0x1200A9 reads as read-only, while 0x1201BF and 0x1F01FF read as allowed. Any deny that includes
// bit 0x1 makes the result denied, but a deny of 0x10000 alone does not. A generic bit without its
// specific bits reads as denied, and so does an empty allow.
INSTANTIATE_TEST_SUITE_P(
    Masks, ClassifyMasksTest,
    testing::Values(StateCase{0x1F01FF, 0, AccessState::Allowed},
                    StateCase{0x1201BF, 0, AccessState::Allowed}, // DELETE not needed
                    StateCase{0x1200A9, 0, AccessState::ReadOnly},
                    StateCase{0x1F01FF, 0x1, AccessState::Denied},
                    StateCase{0x1F01FF, 0x10000, AccessState::Allowed}, // only bit 0x1 of deny
                    StateCase{0x10000000, 0, AccessState::Denied},      // generic alone
                    StateCase{0, 0, AccessState::Denied}));

} // namespace
