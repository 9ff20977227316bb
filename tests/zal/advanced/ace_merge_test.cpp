/*
 * Tests the rules that fold the access entries of one trustee together. ScopeCovers is checked for
 * every pair of seven apply-to codes, and ScopeUnion must give the smallest code reaching both of
 * its arguments. MergeEntries and PlanWrittenEntries run over tables of input rows built with the
 * Allow, Deny and Both helpers. Each result is compared field by field in order, and a differing
 * entry count stops the row before any entry is compared.
 */
#include "zal/advanced/ace_merge.h"
#include "zal/platform/ace.h"
#include "zal/security/access_rights.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using namespace zal;

constexpr std::uint32_t kRead = 0x1200A9;
constexpr std::uint32_t kFull = 0xF01FF;

// Builds an allow entry, aceType 0, leaving denyMask at the AceRecord default so both sides of a
// comparison carry the same value.
AceRecord Allow(const char* name, std::uint8_t scope, std::uint32_t mask, bool inherited = false)
{
    AceRecord r;
    r.name = QString::fromUtf8(name);
    r.aceType = 0;
    r.applyTo = scope;
    r.allowMask = mask;
    r.inherited = inherited ? 1 : 0;
    return r;
}

// Builds a deny entry, aceType 1, filling only denyMask; it is never marked inherited.
AceRecord Deny(const char* name, std::uint8_t scope, std::uint32_t mask)
{
    AceRecord r;
    r.name = QString::fromUtf8(name);
    r.aceType = 1;
    r.applyTo = scope;
    r.denyMask = mask;
    return r;
}

// --- ScopeCovers -----------------------------------------------------------------------------

TEST(ScopeCovers, ExactlyTheListedPairs)
{
    // Every code covers itself, and 0x03 covers all seven codes, so it is the widest scope in the
    // table.
    const std::uint8_t codes[] = {0, 1, 2, 3, 9, 10, 11};
    const std::map<int, std::set<int>> covered = {
        {0, {0}}, {1, {0, 1, 9}}, {2, {0, 2, 10}},   {3, {0, 1, 2, 3, 9, 10, 11}},
        {9, {9}}, {10, {10}},     {11, {9, 10, 11}},
    };
    for (const std::uint8_t outer : codes) {
        for (const std::uint8_t inner : codes)
            EXPECT_EQ(ScopeCovers(outer, inner), covered.at(outer).count(inner) == 1)
                << int(outer) << " over " << int(inner);
        // Outside the listed codes, 4 is covered by no scope and 0x13 covers none, so an unknown
        // code on either side gives false.
        EXPECT_FALSE(ScopeCovers(outer, 4)) << int(outer);
        EXPECT_FALSE(ScopeCovers(0x13, outer)) << int(outer);
    }
}

TEST(ScopeUnion, SmallestScopeReachingBoth)
{
    // The codes covering 0 are 0, 1, 2 and 3, and those covering 11 are 3 and 11; only 0x03 covers
    // both.
    EXPECT_EQ(ScopeUnion(0x00, 0x0B), 0x03);
    // Both 0x03 and 0x0B cover 9 and 10; 0x0B is the smaller one because 0x03 also covers 0x0B.
    EXPECT_EQ(ScopeUnion(0x09, 0x0A), 0x0B);
    EXPECT_EQ(ScopeUnion(0x00, 0x09), 0x01);
    EXPECT_EQ(ScopeUnion(0x01, 0x0A), 0x03);
    EXPECT_EQ(ScopeUnion(0x02, 0x02), 0x02);
}

// --- MergeEntries ----------------------------------------------------------------------------

struct MergeCase
{
    const char* name;
    AceRecordList records;
    AceRecordList merged;
};

// Lets GoogleTest name each row by its label instead of printing the record lists.
void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MergeEntriesTable : public testing::TestWithParam<MergeCase>
{};

TEST_P(MergeEntriesTable, Rows)
{
    AceRecordList records = GetParam().records;
    // MergeEntries works in place on a copy of the row's records, and the result must match merged
    // in order, not just as a set.
    MergeEntries(&records);
    ASSERT_EQ(records.size(), GetParam().merged.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const AceRecord& got = records[i];
        const AceRecord& want = GetParam().merged[i];
        EXPECT_EQ(got.name, want.name) << i;
        EXPECT_EQ(got.aceType, want.aceType) << i;
        EXPECT_EQ(int(got.applyTo), int(want.applyTo)) << i;
        EXPECT_EQ(got.allowMask, want.allowMask) << i;
        EXPECT_EQ(got.denyMask, want.denyMask) << i;
        EXPECT_EQ(got.inherited, want.inherited) << i;
    }
}

// Defined above the table so it holds its value when the rows are built; the system_mapped row
// expects it to join 0x1F01FF like an equal mask, since unequal masks over disjoint scopes stay
// apart.
const std::uint32_t kGenericAllExpanded = ExpandGenericRights(GENERIC_ALL);

// The rows show these rules. Equal masks of one trustee and one kind join into the union of their
// scopes. Different masks over different scopes stay apart, and an entry contained in another's
// scope and mask is absorbed. Names match without case. Allow never joins deny, and inherited
// never joins explicit. A trustee's first entry keeps its position, and later entries fold into
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeEntriesTable,
    testing::Values(
        MergeCase{"folder_only_and_children_only_equal_masks",
                  {Allow("Users", 0x00, kRead), Allow("Users", 0x0B, kRead)},
                  {Allow("Users", 0x03, kRead)}},
        MergeCase{
            "three_scopes_equal_masks",
            {Allow("Users", 0x00, kRead), Allow("Users", 0x09, kRead), Allow("Users", 0x0A, kRead)},
            {Allow("Users", 0x03, kRead)}},
        MergeCase{"full_here_read_below_stay_two",
                  {Allow("Users", 0x00, kFull), Allow("Users", 0x0A, kRead)},
                  {Allow("Users", 0x00, kFull), Allow("Users", 0x0A, kRead)}},
        MergeCase{"system_mapped_and_generic_all_split",
                  {Allow("SYSTEM", 0x00, 0x1F01FF), Allow("SYSTEM", 0x0B, kGenericAllExpanded)},
                  {Allow("SYSTEM", 0x03, 0x1F01FF)}},
        MergeCase{"contained_entry_absorbed",
                  {Allow("Users", 0x03, kFull), Allow("Users", 0x09, kRead)},
                  {Allow("Users", 0x03, kFull | SYNCHRONIZE)}},
        MergeCase{"same_scope_masks_joined",
                  {Allow("Users", 0x0A, 0x1), Allow("Users", 0x0A, 0x2)},
                  {Allow("Users", 0x0A, 0x3)}},
        MergeCase{"names_compare_without_case",
                  {Allow("EVERYONE", 0x03, kFull), Allow("Everyone", 0x03, kFull)},
                  {Allow("EVERYONE", 0x03, kFull)}},
        MergeCase{"allow_and_deny_stay_apart",
                  {Allow("Users", 0x03, kRead), Deny("Users", 0x03, kRead)},
                  {Allow("Users", 0x03, kRead), Deny("Users", 0x03, kRead)}},
        MergeCase{"inherited_and_explicit_stay_apart",
                  {Allow("Users", 0x03, kRead), Allow("Users", 0x03, kRead, true)},
                  {Allow("Users", 0x03, kRead), Allow("Users", 0x03, kRead, true)}},
        MergeCase{"other_trustees_untouched_order_kept",
                  {Allow("B", 0x00, kRead), Allow("A", 0x03, kFull), Allow("B", 0x0B, kRead)},
                  {Allow("B", 0x03, kRead), Allow("A", 0x03, kFull)}},
        MergeCase{"deny_entries_merge_too",
                  {Deny("Guests", 0x00, kFull), Deny("Guests", 0x0B, kFull)},
                  {Deny("Guests", 0x03, kFull)}}));

// --- entries written ---------------------------------------------------------------------------

struct PlanCase
{
    const char* name;
    AceRecordList rows;
    QList<PlannedAce> planned;
};

void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanWrittenEntriesTable : public testing::TestWithParam<PlanCase>
{};

TEST_P(PlanWrittenEntriesTable, Entries)
{
    // Each planned entry carries a single type and mask, so one row can give an allow entry and a
    // deny entry.
    const QList<PlannedAce> got = PlanWrittenEntries(GetParam().rows);
    ASSERT_EQ(got.size(), GetParam().planned.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, GetParam().planned[i].name) << i;
        EXPECT_EQ(int(got[i].aceType), int(GetParam().planned[i].aceType)) << i;
        EXPECT_EQ(int(got[i].applyTo), int(GetParam().planned[i].applyTo)) << i;
        EXPECT_EQ(got[i].mask, GetParam().planned[i].mask) << i;
    }
}

// A row holding both allow and deny marks; PlanWrittenEntries writes its allow entry before its
// deny entry.
AceRecord Both(const char* name, std::uint8_t scope, std::uint32_t allow, std::uint32_t deny)
{
    AceRecord r = Allow(name, scope, allow);
    r.denyMask = deny;
    return r;
}

// Unlike MergeEntries, planning compares names with case and skips inherited rows and rows without
// rights. Deny rows merge in a pass of their own. An entry once written is not folded into a later
// one, even when the later entry's scope and mask contain it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanWrittenEntriesTable,
    testing::Values(PlanCase{"everyone_added_twice_written_once",
                             {Allow("Everyone", 0x03, kFull), Allow("Everyone", 0x03, kFull)},
                             {{"Everyone", 0, 0x03, kFull | SYNCHRONIZE}}},
                    PlanCase{"two_scopes_two_masks_stay_two",
                             {Allow("Users", 0x00, kFull), Allow("Users", 0x0A, kRead)},
                             {{"Users", 0, 0x00, kFull | SYNCHRONIZE}, {"Users", 0, 0x0A, kRead}}},
                    PlanCase{"allow_row_with_deny_marks_gives_both",
                             {Both("Users", 0x03, 0x1, 0x2)},
                             {{"Users", 0, 0x03, 0x1 | SYNCHRONIZE}, {"Users", 1, 0x03, 0x2}}},
                    PlanCase{"row_without_rights_gives_nothing", {Both("Users", 0x03, 0, 0)}, {}},
                    PlanCase{"inherited_rows_not_written",
                             {Allow("Users", 0x03, kRead, true), Allow("SYSTEM", 0x03, kFull)},
                             {{"SYSTEM", 0, 0x03, kFull | SYNCHRONIZE}}},
                    PlanCase{"names_compare_with_case",
                             {Allow("users", 0x03, kRead), Allow("Users", 0x03, kRead)},
                             {{"users", 0, 0x03, kRead}, {"Users", 0, 0x03, kRead}}},
                    PlanCase{"equal_masks_join_scopes",
                             {Allow("Users", 0x00, kRead), Allow("Users", 0x0B, kRead)},
                             {{"Users", 0, 0x03, kRead}}},
                    PlanCase{"a_written_entry_is_not_merged_again",
                             {Allow("Users", 0x00, 0x1), Allow("Users", 0x03, kFull)},
                             {{"Users", 0, 0x00, 0x1 | SYNCHRONIZE},
                              {"Users", 0, 0x03, kFull | SYNCHRONIZE}}},
                    PlanCase{"deny_rows_merge_in_their_pass",
                             {Deny("Guests", 0x00, kFull), Deny("Guests", 0x0B, kFull)},
                             {{"Guests", 1, 0x03, kFull}}}));

} // namespace
