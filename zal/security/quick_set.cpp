#include "zal/security/quick_set.h"

#include "zal/platform/ace.h"
#include "zal/platform/logging.h"
#include "zal/platform/security_descriptor.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/ownership.h"
#include "zal/security/saved_security.h"

#include <QFileInfo>

namespace zal {

std::optional<QuickSetEntry> QuickSetEntryFor(QuickSetKind kind)
{
    switch (kind) {
    case QuickSetKind::Allow:
        return QuickSetEntry{ACCESS_ALLOWED_ACE_TYPE, GENERIC_ALL};
    case QuickSetKind::ReadOnly:
        return QuickSetEntry{ACCESS_ALLOWED_ACE_TYPE,
                             GENERIC_READ | FILE_EXECUTE | FILE_READ_ATTRIBUTES | FILE_READ_EA};
    case QuickSetKind::Deny:
        return QuickSetEntry{ACCESS_DENIED_ACE_TYPE, GENERIC_ALL};
    }
    return std::nullopt;
}

bool QuickSet(const QString& path, const QString& trusteeName, QuickSetKind kind,
              std::uint8_t applyTo)
{
    const std::optional<QuickSetEntry> entry = QuickSetEntryFor(kind);
    if (!entry || !QFileInfo::exists(path))
        return false;

    // Everything that can be known to fail is checked before the DACL is cleared.
    const std::optional<Sid> trustee = LookupTrusteeSid(trusteeName);
    if (!trustee) {
        qCDebug(lcSecurity) << "quick set on" << path << "skipped: no trustee" << trusteeName;
        return false;
    }
    SecurityDescriptor nullDacl;
    nullDacl.setNullDacl();
    QByteArray planned;
    if (BuildTrusteeAceDescriptor(nullDacl.bytes(), *trustee, entry->mask, entry->aceType, applyTo,
                                  &planned) != TrusteeAceBuild::Built) {
        qCDebug(lcSecurity) << "quick set on" << path << "skipped: descriptor can't be built";
        return false;
    }

    SavedSecurity before;
    before.readOwner(path);
    TakeOwnership(path, QStringLiteral("Administrators"));
    if (!before.readDacl(path)) {
        qCDebug(lcSecurity) << "quick set on" << path << "skipped: DACL unreadable";
        before.restoreOwner(path);
        return false;
    }

    // Adding to a DACL that was not cleared would keep the old entries beside the new one.
    if (!ClearDacl(path, true) ||
        !AddTrusteeAce(path, trusteeName, entry->mask, entry->aceType, applyTo)) {
        before.restore(path);
        return false;
    }
    before.restoreOwner(path);
    return true;
}

} // namespace zal
