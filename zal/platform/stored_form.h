#pragma once

#include "zal/platform/acl.h"

namespace zal {

// The DACL as Windows' kernel stores it when a DACL is written: in every entry that applies to the
// object itself (not inherit-only) generic rights are replaced by the file rights they stand for;
// such an entry that also passes on inheritance becomes two, side by side: the mapped entry
// without inheritance flags, then an inherit-only copy keeping the generic rights for the children
// to map. Entries without generic rights, inherit-only entries and entries of other types stay as
// they are, in place, so a list in canonical order stays canonical.
Acl storedForm(const Acl& dacl);

// True when storedForm() would change the list.
bool needsStoredForm(const Acl& dacl);

} // namespace zal
