/*
 * Rewrites a DACL into the form the kernel stores. needsStoredForm scans for any entry that
 * needsMapping accepts; storedForm copies the list, maps generic rights in those entries through
 * mapGenericFileRights, and splits the ones that propagate into two entries.
 */
#include "zal/platform/stored_form.h"

#include <algorithm>

namespace zal {

namespace {

constexpr quint32 GenericRights = GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL;
constexpr quint8 InheritanceFlags =
    OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | NO_PROPAGATE_INHERIT_ACE | INHERIT_ONLY_ACE;

bool needsMapping(const Ace& ace)
{
    // Only allow or deny entries that apply to the object itself and carry at least one generic
    // bit qualify.
    return ace.isAllowOrDeny() && !ace.isInheritOnly() && (ace.mask() & GenericRights);
}

} // namespace

bool needsStoredForm(const Acl& dacl)
{
    return std::any_of(dacl.entries().begin(), dacl.entries().end(), needsMapping);
}

Acl storedForm(const Acl& dacl)
{
    if (!needsStoredForm(dacl))
        return dacl;
    Acl out;
    out.setRevision(dacl.revision());
    out.entries().reserve(dacl.count() + 1);
    for (const Ace& ace : dacl.entries()) {
        if (!needsMapping(ace)) {
            out.append(ace);
            continue;
        }
        Ace applied = ace;
        applied.setMask(mapGenericFileRights(ace.mask()));
        const bool propagates = ace.flags() & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        if (!propagates) {
            out.append(applied);
            continue;
        }
        // Example: GENERIC_READ with CONTAINER_INHERIT_ACE becomes the mapped file rights with no
        // inheritance flags, followed by the unchanged GENERIC_READ entry with INHERIT_ONLY_ACE
        // added.
        applied.setFlags(ace.flags() & ~InheritanceFlags);
        Ace passedOn = ace;
        passedOn.setFlags(ace.flags() | INHERIT_ONLY_ACE);
        out.append(applied);
        out.append(passedOn);
    }
    return out;
}

} // namespace zal
