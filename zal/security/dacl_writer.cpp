#include "zal/security/dacl_writer.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/security/engine_notices.h"
#include "zal/security/ownership.h"

#include <optional>

namespace zal {
namespace {

// Size of the list an empty DACL is written with.
constexpr qsizetype kEmptyDaclSize = 1024;

// Canonical class of an entry; nothing for types outside allow/deny (plain or object).
std::optional<int> AceClass(const Ace& ace)
{
    int position;
    switch (ace.type()) {
    case ACCESS_DENIED_ACE_TYPE:
        position = 0;
        break;
    case ACCESS_DENIED_OBJECT_ACE_TYPE:
        position = 1;
        break;
    case ACCESS_ALLOWED_ACE_TYPE:
        position = 2;
        break;
    case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
        position = 3;
        break;
    default:
        return std::nullopt;
    }
    return ace.isInherited() ? position + 4 : position;
}

QByteArray NullDaclDescriptor()
{
    SecurityDescriptor sd;
    sd.setNullDacl();
    return sd.bytes();
}

} // namespace

bool CanonicalizeAcl(Acl* acl)
{
    if (!acl)
        return false;
    QList<Ace> ordered;
    ordered.reserve(acl->count());
    for (const Ace& ace : acl->entries()) {
        const std::optional<int> cls = AceClass(ace);
        qsizetype at = ordered.size();
        if (cls) {
            for (qsizetype i = 0; i < ordered.size(); ++i) {
                const std::optional<int> placed = AceClass(ordered[i]);
                if (!placed)
                    break; // an entry of another type ends the search: append
                if (*placed >= *cls) {
                    at = i;
                    break;
                }
            }
        }
        ordered.insert(at, ace);
    }
    acl->entries() = ordered;
    return true;
}

TrusteeAceBuild BuildTrusteeAceDescriptor(QByteArrayView oldDescriptor, const Sid& trustee,
                                          std::uint32_t mask, std::uint8_t aceType,
                                          std::uint8_t aceFlags, QByteArray* newDescriptor)
{
    const std::optional<SecurityDescriptor> old = SecurityDescriptor::fromBytes(oldDescriptor);
    if (!old)
        return TrusteeAceBuild::OldDescriptorUnreadable;

    // Built in memory: the list's size is what its entries need, with no slack of the old one.
    Acl dacl;
    if (old->daclState() == DaclState::Present) {
        dacl.setRevision(qMax(old->dacl().revision(), ACL_REVISION));
        dacl.entries() = old->dacl().entries();
    }
    if (aceType == ACCESS_ALLOWED_ACE_TYPE || aceType == ACCESS_DENIED_ACE_TYPE)
        dacl.append(Ace(aceType, aceFlags, mask, trustee));
    CanonicalizeAcl(&dacl);

    SecurityDescriptor sd;
    sd.setDacl(dacl);
    sd.setControl(SE_DACL_PRESENT | SE_DACL_DEFAULTED | kAddedAceControlBits);
    const QByteArray bytes = sd.bytes();
    if (bytes.isEmpty())
        return TrusteeAceBuild::NewDescriptorInvalid;
    *newDescriptor = bytes;
    return TrusteeAceBuild::Built;
}

bool AddTrusteeAce(const QString& path, const QString& trusteeName, std::uint32_t mask,
                   std::uint8_t aceType, std::uint8_t aceFlags)
{
    const std::optional<Sid> trustee = LookupTrusteeSid(trusteeName);
    if (!trustee)
        return false;

    SecurityServices& services = securityServices();
    QByteArray old;
    if (const WinError error = services.getFileDacl(path, &old); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "DACL of" << path << "unreadable:" << winErrorName(error);
        return false;
    }

    QByteArray written;
    switch (BuildTrusteeAceDescriptor(old, *trustee, mask, aceType, aceFlags, &written)) {
    case TrusteeAceBuild::Built:
        break;
    case TrusteeAceBuild::OldDescriptorUnreadable:
        ShowEngineNotice(QString::fromUtf16(kGetControlFailedNotice));
        return false;
    case TrusteeAceBuild::NewDescriptorInvalid:
        ShowEngineNotice(QString::fromUtf16(kSetControlFailedNotice));
        return false;
    }

    const WinError error = services.setFileDacl(path, written);
    qCDebug(lcSecurity).nospace() << "entry for " << trusteeName << " (type " << aceType
                                  << ", flags 0x" << Qt::hex << aceFlags << ", mask 0x" << mask
                                  << ") added to " << path << ": " << winErrorName(error);
    return error == ERROR_SUCCESS;
}

bool ClearDacl(const QString& path, bool nullDacl)
{
    TakeOwnership(path, QStringLiteral("Administrators"));

    SecurityDescriptor sd;
    if (nullDacl) {
        sd.setNullDacl();
    } else {
        Acl empty;
        empty.setAllocatedSize(kEmptyDaclSize);
        sd.setDacl(empty);
    }
    const WinError error = securityServices().setFileDacl(path, sd.bytes());
    qCDebug(lcSecurity) << (nullDacl ? "null" : "empty") << "DACL written to" << path << ":"
                        << winErrorName(error);
    return error == ERROR_SUCCESS;
}

bool ResetToInherited(const QString& path)
{
    SecurityServices& services = securityServices();

    // Kept to be put back should the object end up with the null DACL of the first step.
    QByteArray before;
    const bool haveBefore = services.getFileDacl(path, &before) == ERROR_SUCCESS;

    const bool cleared = services.setFileDacl(path, NullDaclDescriptor()) == ERROR_SUCCESS;

    SecurityDescriptor current;
    if (const WinError error = services.getDaclAndGroup(path, &current); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "DACL of" << path << "unreadable:" << winErrorName(error);
        if (cleared && haveBefore)
            services.setFileDacl(path, before);
        return false;
    }

    // The owner's explicit entries give way, as setting the owner's access to nothing does.
    Acl merged;
    if (current.daclState() == DaclState::Present) {
        merged.setRevision(current.dacl().revision());
        Sid owner;
        const bool haveOwner = services.getOwner(path, &owner) == ERROR_SUCCESS;
        for (const Ace& ace : current.dacl().entries()) {
            if (!(haveOwner && !ace.isInherited() && ace.sid() == owner))
                merged.append(ace);
        }
    }

    const WinError error = services.setDacl(path, &merged, UNPROTECTED_DACL_SECURITY_INFORMATION);
    qCDebug(lcSecurity) << "reset to inherited:" << path << winErrorName(error);
    if (error != ERROR_SUCCESS) {
        if (cleared && haveBefore)
            services.setFileDacl(path, before);
        return false;
    }
    return true;
}

} // namespace zal
