/*
 * Maps each quick-set kind to one ACE type and mask, and QuickSet replaces an object's DACL with a
 * protected one holding only that entry for the trustee. The object's descriptor is read once, the
 * new DACL is built in memory from a null-DACL template through BuildTrusteeAceDescriptor, copied
 * into the read descriptor while keeping its owner, and the result is written once with the
 * owner-change privileges held.
 */
#include "zal/security/quick_set.h"

#include "zal/platform/ace.h"
#include "zal/platform/logging.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/ownership.h"

#include <QFileInfo>

namespace zal {

std::optional<QuickSetEntry> QuickSetEntryFor(QuickSetKind kind)
{
    switch (kind) {
    case QuickSetKind::Allow:
        return QuickSetEntry{ACCESS_ALLOWED_ACE_TYPE, GENERIC_ALL};
    case QuickSetKind::ReadOnly:
        // 0x80000000 | 0x20 | 0x80 | 0x8 gives 0x800000A8.
        return QuickSetEntry{ACCESS_ALLOWED_ACE_TYPE,
                             GENERIC_READ | FILE_EXECUTE | FILE_READ_ATTRIBUTES | FILE_READ_EA};
    case QuickSetKind::Deny:
        return QuickSetEntry{ACCESS_DENIED_ACE_TYPE, GENERIC_ALL};
    }
    // Reached only for a value outside the three, such as an int 3 cast to QuickSetKind.
    return std::nullopt;
}

bool QuickSet(const QString& path, const QString& trusteeName, QuickSetKind kind,
              std::uint8_t applyTo)
{
    const std::optional<QuickSetEntry> entry = QuickSetEntryFor(kind);
    // The kind and the path are checked before any lookup or read.
    if (!entry || !QFileInfo::exists(path))
        return false;

    const std::optional<Sid> trustee = LookupTrusteeSid(trusteeName);
    if (!trustee) {
        qCDebug(lcSecurity) << "quick set on" << path << "skipped: no trustee" << trusteeName;
        return false;
    }
    SecurityServices& services = securityServices();
    SecurityDescriptor sd;
    if (const WinError error = services.readSecurity(path, &sd); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "quick set on" << path << "skipped:" << winErrorName(error);
        return false;
    }

    // Windows' steps (Administrators takes ownership, a null DACL, the entry added to it, the
    // owner given back) computed in memory: the owner of before (Administrators when there was
    // none) and a protected DACL with the one entry, written at once.
    SecurityDescriptor nullDacl;
    nullDacl.setNullDacl();
    QByteArray planned;
    // applyTo becomes the new entry's flag byte; 0 for a file.
    if (BuildTrusteeAceDescriptor(nullDacl.bytes(), *trustee, entry->mask, entry->aceType, applyTo,
                                  &planned) != TrusteeAceBuild::Built) {
        qCDebug(lcSecurity) << "quick set on" << path << "skipped: descriptor can't be built";
        return false;
    }
    // Only the DACL and its control bits come from the planned descriptor; the owner read from the
    // object stays.
    sd.copyDaclFrom(*SecurityDescriptor::fromBytes(planned));
    // Only an object read with no owner gets one, Administrators.
    if (!sd.owner())
        sd.setOwner(OwnerSidForName(QStringLiteral("Administrators")));

    // Privileges are taken only after every check has passed, so a skipped item enables nothing
    // and shows no notice.
    OwnerChangePrivileges privileges;
    const WinError error = services.writeSecurity(path, sd);
    qCDebug(lcSecurity) << "quick set on" << path << ":" << winErrorName(error);
    return error == ERROR_SUCCESS;
}

} // namespace zal
