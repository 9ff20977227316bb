/*
 * Joins access entries that can stand as one. MergeInto holds three join rules and ScopeCovers
 * gives the scope containment the second rule needs. MergeEntries applies the rules across a DACL
 * read into list rows. PlanWrittenEntries applies them per trustee within an allow pass and then a
 * deny pass, turning the explicit rows into the entries to write.
 */
#include "zal/advanced/ace_merge.h"

#include "zal/platform/ace.h"

namespace zal {
namespace {

constexpr std::uint32_t kLowBits = 0xFFFFF; // the specific and standard rights

// Deny entries keep their rights in denyMask and every other type in allowMask. Returning a
// reference lets callers read and write whichever one counts.
std::uint32_t& MaskOf(AceRecord& record)
{
    return record.aceType == ACCESS_DENIED_ACE_TYPE ? record.denyMask : record.allowMask;
}

// The three ways entry b joins the running pair (scope s, mask m); false when none applies.
bool MergeInto(std::uint8_t* s, std::uint32_t* m, std::uint8_t bScope, std::uint32_t bMask,
               std::uint32_t compared)
{
    // Masks equal on the compared bits: only the scope widens to the union. For example,
    // ScopeUnion(0x09, 0x0A) = 0x08 | 0x03 = 0x0B.
    if ((*m & compared) == (bMask & compared)) {
        *s = ScopeUnion(*s, bScope);
        return true;
    }
    // b reaches nothing outside s and adds no compared bit: all of b's mask is folded in,
    // including bits outside `compared`.
    if (ScopeCovers(*s, bScope) && (bMask & compared & ~(*m & compared)) == 0) {
        *m |= bMask;
        return true;
    }
    // Same scope: the masks add, whatever they hold.
    if (*s == bScope) {
        *m |= bMask;
        return true;
    }
    return false;
}

} // namespace

bool ScopeCovers(std::uint8_t outer, std::uint8_t inner)
{
    // Each listed code covers itself; any code or pairing not listed gives false.
    switch (outer) {
    case 0x00:
        return inner == 0x00;
    case 0x01:
        return inner == 0x00 || inner == 0x01 || inner == 0x09;
    case 0x02:
        return inner == 0x00 || inner == 0x02 || inner == 0x0A;
    case 0x03:
        return inner == 0x00 || inner == 0x01 || inner == 0x02 || inner == 0x03 || inner == 0x09 ||
               inner == 0x0A || inner == 0x0B;
    case 0x09:
        return inner == 0x09;
    case 0x0A:
        return inner == 0x0A;
    case 0x0B:
        return inner == 0x09 || inner == 0x0A || inner == 0x0B;
    default:
        return false;
    }
}

void MergeEntries(AceRecordList* records)
{
    if (!records)
        return;
    // Marks records absorbed into an earlier survivor. The running record is matched against every
    // other record, earlier ones too. s and m grow as records are absorbed, so later candidates
    // meet the grown pair.
    QList<bool> gone(records->size(), false);
    for (qsizetype a = 0; a < records->size(); ++a) {
        if (gone[a])
            continue;
        AceRecord& running = (*records)[a];
        std::uint8_t s = running.applyTo;
        std::uint32_t m = MaskOf(running);
        for (qsizetype b = 0; b < records->size(); ++b) {
            if (b == a || gone[b])
                continue;
            AceRecord& other = (*records)[b];
            if (other.name.compare(running.name, Qt::CaseInsensitive) != 0 ||
                other.aceType != running.aceType || other.inherited != running.inherited)
                continue;
            if (MergeInto(&s, &m, other.applyTo, MaskOf(other), kLowBits))
                gone[b] = true;
        }
        // Written back only after the scan, so MaskOf picks the running record's own mask field.
        running.applyTo = s;
        MaskOf(running) = m;
    }
    // Survivors are copied out in their original order.
    AceRecordList kept;
    kept.reserve(records->size());
    for (qsizetype i = 0; i < records->size(); ++i) {
        if (!gone[i])
            kept.append(records->at(i));
    }
    *records = kept;
}

QList<PlannedAce> PlanWrittenEntries(const AceRecordList& rows)
{
    QList<PlannedAce> planned;
    for (const std::uint8_t type : {ACCESS_ALLOWED_ACE_TYPE, ACCESS_DENIED_ACE_TYPE}) {
        const bool allow = type == ACCESS_ALLOWED_ACE_TYPE;
        QList<std::uint32_t> masks;
        for (const AceRecord& row : rows)
            masks.append(row.inherited ? 0 : allow ? row.allowMask : row.denyMask);
        for (qsizetype p = 0; p < rows.size(); ++p) {
            if (masks[p] == 0)
                continue;
            std::uint8_t s = rows[p].applyTo;
            std::uint32_t m = masks[p];
            // Taken now, so that a later row does not merge an entry already written.
            masks[p] = 0;
            for (qsizetype q = 0; q < rows.size(); ++q) {
                // Unlike MergeEntries, names match only with the same case here.
                if (masks[q] == 0 || rows[q].name != rows[p].name)
                    continue;
                if (MergeInto(&s, &m, rows[q].applyTo, masks[q], 0xFFFFFFFF))
                    masks[q] = 0;
            }
            // For example, two Everyone rows allowing 0x1 and 0x2 at scope 0x03 join by the third
            // rule into one allow entry with mask 0x3 | SYNCHRONIZE.
            planned.append({rows[p].name, type, s, allow ? m | SYNCHRONIZE : m});
        }
    }
    return planned;
}

} // namespace zal
