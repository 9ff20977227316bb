#pragma once

#include "zal/security/ace_record.h"

#include <cstdint>

namespace zal {

// True when every object that scope `inner` reaches is also reached by `outer` (both are entry
// flag bytes of the seven scopes); false for any code outside them.
bool ScopeCovers(std::uint8_t outer, std::uint8_t inner);

// The smallest of the seven scopes that reaches the objects of both.
constexpr std::uint8_t ScopeUnion(std::uint8_t x, std::uint8_t y)
{
    return std::uint8_t((x & y) | ((x | y) & 3));
}

// Joins the entries of one trustee that can be shown as one row, for reading a DACL into the
// list: same name (any case), type and inherited mark, and equal masks (any scopes), a mask and
// scope the running entry covers, or the same scope. Masks are compared on their low 20 bits.
// Records keep their DACL order; merged ones are removed.
void MergeEntries(AceRecordList* records);

// One entry the editor writes: a trustee name, the type, scope and mask of the pass.
struct PlannedAce
{
    QString name;
    std::uint8_t aceType = 0;
    std::uint8_t applyTo = 0;
    std::uint32_t mask = 0;

    friend bool operator==(const PlannedAce&, const PlannedAce&) = default;
};

// The entries the explicit rows of the list become when they are written: an allow pass over the
// allow masks (with SYNCHRONIZE added) and a deny pass over the deny masks. Within a pass rows of
// the same name (case matters) merge as in MergeEntries, on all 32 bits of the masks; a row with
// both masks 0 gives nothing. Inherited rows are skipped. Order: allow pass, then deny pass.
QList<PlannedAce> PlanWrittenEntries(const AceRecordList& rows);

} // namespace zal
