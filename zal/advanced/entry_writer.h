#pragma once

#include "zal/advanced/ace_merge.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/win_error.h"

#include <QString>

namespace zal {

// What the editor's Apply writes for one object.
struct EntriesWrite
{
    QList<PlannedAce> entries;      // explicit entries, from PlanWrittenEntries
    bool includeInheritable = true; // box "Include inheritable permissions ..."
    QString ownerName;              // the owner label; kept as it is when it names no account
};

// The descriptor Apply writes, built from the object's current one: the given owner (or the old
// one), the old group and SACL, and a DACL of the explicit entries in canonical order and stored
// as Windows stores them, followed, when inheritance is on, by the entries the parent folder's
// inheritable ones give the object (then unprotected, else protected). An entry whose trustee
// does not resolve is reported in *unresolved and left out.
SecurityDescriptor BuildEntriesDescriptor(const QString& path, const SecurityDescriptor& current,
                                          const EntriesWrite& write,
                                          QStringList* unresolved = nullptr);

// Reads the object's descriptor once, builds the new one and writes it in one call: on failure
// the object stays as it was.
WinError WriteEntries(const QString& path, const EntriesWrite& write,
                      QStringList* unresolved = nullptr);

// The SID an entry row or the owner label stands for: the account of the name
// ("TrustedInstaller" for the service account), or the SID a name in "S-1-..." form spells.
std::optional<Sid> SidForRowName(const QString& name);

// An entry as Windows stores it: generic rights in an entry that applies to the object are
// mapped with the file mapping; an entry that also propagates is kept as two, the mapped one
// without inheritance flags and an inherit-only copy with the generic rights.
QList<Ace> StoredForm(const Ace& ace);

} // namespace zal
