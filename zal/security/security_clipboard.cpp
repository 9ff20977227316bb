#include "zal/security/security_clipboard.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/security/account_names.h"
#include "zal/security/ownership.h"

#include <QFileInfo>

namespace zal {

SecurityClipboard& TheSecurityClipboard()
{
    static SecurityClipboard clipboard;
    return clipboard;
}

qsizetype CopySecurity(const QString& path)
{
    return CopySecurity(path, &TheSecurityClipboard());
}

qsizetype CopySecurity(const QString& path, SecurityClipboard* clipboard)
{
    if (!QFileInfo::exists(path))
        return 0;
    // Windows must own the object to read a DACL that shuts the administrator out; here one read
    // gets owner and DACL, and the ownership it would take and give back needs no write. The
    // privileges are still asked for, so a process without them shows the same notice.
    OwnerChangePrivileges privileges;
    clipboard->clear();
    SecurityDescriptor sd;
    const WinError error = securityServices().readSecurity(path, &sd);
    const QByteArray descriptor = error == ERROR_SUCCESS ? sd.daclPart().bytes() : QByteArray();
    if (descriptor.isEmpty()) {
        qCDebug(lcSecurity) << "copy of" << path << "failed:" << winErrorName(error);
        return 0;
    }
    clipboard->descriptor = descriptor;
    clipboard->ownerName = sd.owner() ? OwnerAccountName(*sd.owner()) : QString();
    clipboard->ownerSid = sd.owner();
    clipboard->sourcePath = path;
    qCDebug(lcSecurity) << "copied" << descriptor.size() << "bytes and owner"
                        << clipboard->ownerName << "of" << path;
    return descriptor.size();
}

bool PasteSecurity(const QString& path)
{
    return PasteSecurity(path, TheSecurityClipboard());
}

bool PasteSecurity(const QString& path, const SecurityClipboard& clipboard)
{
    if (!clipboard.canPaste() || !QFileInfo::exists(path))
        return false;

    // Checked before anything changes, so a bad clipboard can't leave the null DACL behind.
    const std::optional<SecurityDescriptor> parsed =
        SecurityDescriptor::fromBytes(clipboard.descriptor);
    if (!parsed || parsed->bytes().isEmpty()) {
        qCDebug(lcSecurity) << "paste onto" << path << "skipped: malformed clipboard descriptor";
        return false;
    }
    const std::optional<Sid> owner = clipboard.ownerSid && clipboard.ownerSid->isValid()
                                         ? clipboard.ownerSid
                                         : OwnerSidForName(clipboard.ownerName);
    if (!owner) {
        qCDebug(lcSecurity) << "paste onto" << path << "skipped: owner" << clipboard.ownerName
                            << "unknown";
        return false;
    }

    SecurityServices& services = securityServices();
    SecurityDescriptor sd;
    if (const WinError error = services.readSecurity(path, &sd); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "paste onto" << path << "skipped:" << winErrorName(error);
        return false;
    }
    // The source's DACL with its control bits and the source's owner, in one write.
    sd.copyDaclFrom(*parsed);
    sd.setOwner(*owner);
    OwnerChangePrivileges privileges;
    const WinError error = services.writeSecurity(path, sd);
    if (error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "paste onto" << path << "failed:" << winErrorName(error);
        return false;
    }
    qCDebug(lcSecurity) << "pasted security of" << clipboard.sourcePath << "onto" << path;
    return true;
}

} // namespace zal
