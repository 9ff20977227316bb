/*
 * Writes a saved DACL and an owner back onto an existing file-system object. The path and the
 * saved bytes are checked first, then the object's current descriptor is read, its DACL and owner
 * are replaced, a missing group is filled in, and the whole descriptor is written in one call.
 * Every failure returns its outcome before anything is written, and the failures after the path
 * check log their reason.
 */
#include "zal/backup/restore_security.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/security/ownership.h"

#include <QDir>
#include <QFileInfo>

namespace zal {

RestoreOutcome RestoreSecurity(const QString& path, QByteArrayView savedDescriptor,
                               const QString& ownerName)
{
    // A relative name would resolve against whatever folder the program runs in.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo::exists(path))
        return RestoreOutcome::NotFound;
    if (savedDescriptor.isEmpty())
        return RestoreOutcome::Skipped;

    const std::optional<SecurityDescriptor> saved = SecurityDescriptor::fromBytes(savedDescriptor);
    // Bytes that don't parse, or that parse with no DACL, are refused as Failed, so nothing is
    // written.
    if (!saved || saved->daclState() == DaclState::Absent) {
        qCDebug(lcSecurity) << "restore of" << path << "refused: malformed saved descriptor";
        return RestoreOutcome::Failed;
    }
    // A name that no longer resolves to a SID gives Administrators as the owner.
    const Sid owner = OwnerSidForName(ownerName).value_or(Sid::administrators());

    // Starts from the object's own descriptor, so everything except the DACL, the owner and a
    // missing group is written back as it was read.
    SecurityDescriptor current;
    const WinError readError = securityServices().readSecurity(path, &current);
    if (readError != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "restore of" << path << "failed:" << winErrorName(readError);
        return RestoreOutcome::Failed;
    }
    current.copyDaclFrom(*saved);
    current.setOwner(owner);
    // An existing group is kept; one is set only when the descriptor has none.
    if (!current.group())
        current.setGroup(Sid::administrators());

    // Constructed before the write and kept until the function returns, so it is in scope for
    // writeSecurity.
    OwnerChangePrivileges privileges;
    const WinError error = securityServices().writeSecurity(path, current);
    if (error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "restore of" << path << "failed:" << winErrorName(error);
        return RestoreOutcome::Failed;
    }
    qCDebug(lcSecurity) << "restored DACL and owner" << owner.toString() << "of" << path;
    return RestoreOutcome::Succeeded;
}

} // namespace zal
