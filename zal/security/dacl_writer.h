#pragma once

#include "zal/platform/acl.h"
#include "zal/platform/sid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace zal {

// Control bits every entry added through AddTrusteeAce writes: the DACL no longer inherits.
inline constexpr quint16 kAddedAceControlBits = 0x1500; // protected, auto-inherited, -req

// Adds one entry for a trustee to the object's DACL and writes the DACL protected and in
// canonical order (see CanonicalizeAcl); old entries, inherited ones included, are kept. A null
// DACL counts as none. aceType 0 adds an allow entry, 1 a deny entry, any other type nothing.
// False when the trustee does not resolve, the DACL can't be read, or the write fails; the two
// control-word notices are shown when the old descriptor can't be read or the new one can't be
// built.
bool AddTrusteeAce(const QString& path, const QString& trusteeName, std::uint32_t mask,
                   std::uint8_t aceType, std::uint8_t aceFlags);

// What AddTrusteeAce builds from an object's DACL descriptor, without writing it.
enum class TrusteeAceBuild
{
    Built,
    OldDescriptorUnreadable, // the old descriptor's control word can't be read
    NewDescriptorInvalid,    // the new descriptor can't be formed (e.g. the DACL grows too large)
};
TrusteeAceBuild BuildTrusteeAceDescriptor(QByteArrayView oldDescriptor, const Sid& trustee,
                                          std::uint32_t mask, std::uint8_t aceType,
                                          std::uint8_t aceFlags, QByteArray* newDescriptor);

// Reorders entries in place: explicit denies, explicit allows, inherited denies, inherited allows
// (object entries beside their plain kind). Each entry goes before the first one already placed
// whose class is the same or later, so entries of one class end up in reverse order; entries of
// any other type go to the end, and so does an entry whose search meets one of them first.
bool CanonicalizeAcl(Acl* acl);

// Makes Administrators the owner and replaces the DACL by a null DACL (nullDacl: full access for
// anyone) or an empty one (no access; a 1024-byte list with no entries), with no control bits,
// in one write. Ownership stays with Administrators. Returns whether the write succeeded; when it
// fails nothing changed.
bool ClearDacl(const QString& path, bool nullDacl);

// Drops the object's explicit entries and lets it inherit again from its parent folder: the DACL
// is written unprotected, with the entries the parent's inheritable ones give it, in one write.
// True when the write succeeded; when it fails nothing changed.
bool ResetToInherited(const QString& path);

} // namespace zal
