#pragma once

#include "zal/platform/acl.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zal {

// Windows' inheritance of access entries ([MS-DTYP] 2.5.3.4.2, ComputeACL), one level at a time,
// and the search for where an inherited entry comes from. Pure computation: the descriptor I/O
// lives in xattr_security.cpp.

// The entries a folder's DACL gives a child object by inheritance: object-inherit entries for
// files, container-inherit ones for folders, inherit-only and no-propagate handled, CREATOR OWNER /
// CREATOR GROUP replaced by owner / group and generic rights mapped in entries that apply to the
// child (split into an effective and an inherit-only entry where the child passes it on), all
// marked INHERITED_ACE, in the parent's order.
QList<Ace> inheritedEntries(const Acl& parentDacl, bool childIsContainer, const Sid& owner,
                            const Sid& group);

// One folder above an object, as the source search reads it.
struct AncestorDacl
{
    QString path;            // the folder, without a trailing slash
    std::optional<Acl> dacl; // none when unreadable, absent or null
};

// Gives the folder `level` steps above the object (0 = the parent), read when first asked;
// nullptr past the volume's root or where the folder can't be reached.
using AncestorLookup = std::function<const AncestorDacl*(qsizetype level)>;

// For each entry of acl (which belongs, or is to belong, to an object of the given kind, owner and
// group) the folder its inherited entry comes from; empty for explicit entries and when no
// ancestor produces it. The walk goes up while the producing entry is itself inherited and names
// the folder where it is set explicitly; when the chain breaks earlier, the last folder that
// produced it. Generic rights are compared after mapping; an entry an ancestor gives split may
// also be found whole.
QStringList inheritanceSources(const Acl& acl, bool isContainer, const Sid& owner, const Sid& group,
                               const AncestorLookup& ancestorAt);

} // namespace zal
