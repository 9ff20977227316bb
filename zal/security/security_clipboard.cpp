#include "zal/security/security_clipboard.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/security/account_names.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/ownership.h"
#include "zal/security/saved_security.h"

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
    SavedSecurity before;
    before.readOwner(path);
    const QString ownerName = GetOwnerName(path);
    TakeOwnership(path, QStringLiteral("Administrators"));

    clipboard->clear();
    QByteArray descriptor;
    const WinError error = securityServices().getFileDacl(path, &descriptor);
    // Reading changes nothing, so the owner goes back also when the read failed.
    before.restoreOwner(path);
    if (error != ERROR_SUCCESS || descriptor.isEmpty()) {
        qCDebug(lcSecurity) << "copy of" << path << "failed:" << winErrorName(error);
        return 0;
    }
    clipboard->descriptor = descriptor;
    clipboard->ownerName = ownerName;
    clipboard->ownerSid = before.owner();
    clipboard->sourcePath = path;
    qCDebug(lcSecurity) << "copied" << descriptor.size() << "bytes and owner" << ownerName << "of"
                        << path;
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

    SavedSecurity before;
    before.readOwner(path);
    TakeOwnership(path, QStringLiteral("Administrators"));
    if (!before.readDacl(path)) {
        qCDebug(lcSecurity) << "paste onto" << path << "skipped: DACL unreadable";
        before.restoreOwner(path);
        return false;
    }

    ClearDacl(path, true);
    const WinError error = securityServices().setFileDacl(path, clipboard.descriptor);
    if (error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "paste onto" << path << "failed:" << winErrorName(error);
        before.restore(path);
        return false;
    }
    TakeOwnershipBySid(path, *owner);
    qCDebug(lcSecurity) << "pasted security of" << clipboard.sourcePath << "onto" << path;
    return true;
}

} // namespace zal
