/*
 * Builds and writes DACLs: adding one trustee entry, clearing the list to a null or empty one, and
 * resetting an object to inherit from its parent. AddTrusteeAce reads the whole descriptor and
 * hands its DACL part to BuildTrusteeAceDescriptor. That function rebuilds the list in memory and
 * sorts it with CanonicalizeAcl, and the new DACL is then copied back and written once. Every
 * write goes through the shared securityServices() object and reports success as a bool.
 */
#include "zal/security/dacl_writer.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/security/engine_notices.h"
#include "zal/security/ownership.h"

#include <QFileInfo>
#include <optional>

namespace zal {
namespace {

// Size of the list an empty DACL is written with.
constexpr qsizetype kEmptyDaclSize = 1024;

// Canonical class of an entry; nothing for types outside allow/deny (plain or object).
std::optional<int> AceClass(const Ace& ace)
{
    // Classes 0 to 3 are explicit deny, deny-object, allow and allow-object.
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
    // Inherited entries move the same kinds to classes 4 to 7, so every explicit entry sorts
    // before every inherited one.
    return ace.isInherited() ? position + 4 : position;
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
        // at defaults to the end, which is where entries with no class go.
        qsizetype at = ordered.size();
        if (cls) {
            for (qsizetype i = 0; i < ordered.size(); ++i) {
                const std::optional<int> placed = AceClass(ordered[i]);
                if (!placed)
                    break; // an entry of another type ends the search: append
                // Trace with allow A, deny B, allow C: A is appended. B (class 0) meets A (class
                // 2) and goes first. C (class 2) passes B and lands before A, giving B, C, A.
                if (*placed >= *cls) {
                    at = i;
                    break;
                }
            }
        }
        ordered.insert(at, ace);
    }
    // The sorted copy replaces the entries in place. Entries are only moved, never dropped.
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
    // A null or absent DACL contributes no entries, so the result holds only the new entry.
    if (old->daclState() == DaclState::Present) {
        // The revision is raised to at least ACL_REVISION and never lowered.
        dacl.setRevision(qMax(old->dacl().revision(), ACL_REVISION));
        dacl.entries() = old->dacl().entries();
    }
    // Any other type adds nothing, but the list is still sorted and rewritten under the new
    // control bits.
    if (aceType == ACCESS_ALLOWED_ACE_TYPE || aceType == ACCESS_DENIED_ACE_TYPE)
        dacl.append(Ace(aceType, aceFlags, mask, trustee));
    CanonicalizeAcl(&dacl);

    SecurityDescriptor sd;
    sd.setDacl(dacl);
    // The control word is set fresh, so no control bits of the old descriptor carry over.
    sd.setControl(SE_DACL_PRESENT | SE_DACL_DEFAULTED | kAddedAceControlBits);
    const QByteArray bytes = sd.bytes();
    // An empty result means the descriptor could not be serialized.
    if (bytes.isEmpty())
        return TrusteeAceBuild::NewDescriptorInvalid;
    *newDescriptor = bytes;
    return TrusteeAceBuild::Built;
}

bool AddTrusteeAce(const QString& path, const QString& trusteeName, std::uint32_t mask,
                   std::uint8_t aceType, std::uint8_t aceFlags)
{
    // An unresolved name fails before anything is read.
    const std::optional<Sid> trustee = LookupTrusteeSid(trusteeName);
    if (!trustee)
        return false;

    // One read of the whole descriptor, one write of it with the new DACL.
    SecurityServices& services = securityServices();
    SecurityDescriptor sd;
    if (const WinError error = services.readSecurity(path, &sd); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "descriptor of" << path << "unreadable:" << winErrorName(error);
        return false;
    }

    QByteArray written;
    // Only the DACL part is passed in. The owner and other parts stay in sd and are written back
    // unchanged.
    switch (BuildTrusteeAceDescriptor(sd.daclPart().bytes(), *trustee, mask, aceType, aceFlags,
                                      &written)) {
    case TrusteeAceBuild::Built:
        break;
    case TrusteeAceBuild::OldDescriptorUnreadable:
        ShowEngineNotice(QString::fromUtf16(kGetControlFailedNotice));
        return false;
    case TrusteeAceBuild::NewDescriptorInvalid:
        ShowEngineNotice(QString::fromUtf16(kSetControlFailedNotice));
        return false;
    }

    // Parses the bytes just built and moves only their DACL into the full descriptor.
    sd.copyDaclFrom(*SecurityDescriptor::fromBytes(written));
    const WinError error = services.writeSecurity(path, sd);
    qCDebug(lcSecurity).nospace() << "entry for " << trusteeName << " (type " << aceType
                                  << ", flags 0x" << Qt::hex << aceFlags << ", mask 0x" << mask
                                  << ") added to " << path << ": " << winErrorName(error);
    return error == ERROR_SUCCESS;
}

bool ClearDacl(const QString& path, bool nullDacl)
{
    // A missing path fails before any read.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    SecurityServices& services = securityServices();
    SecurityDescriptor sd;
    if (const WinError error = services.readSecurity(path, &sd); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "descriptor of" << path << "unreadable:" << winErrorName(error);
        return false;
    }

    // Administrators takes ownership and the DACL is replaced, in one write.
    if (const std::optional<Sid> administrators = OwnerSidForName(QStringLiteral("Administrators")))
        sd.setOwner(*administrators);
    SecurityDescriptor cleared;
    if (nullDacl) {
        cleared.setNullDacl();
    } else {
        Acl empty;
        // The list gets 1024 bytes of room even though it holds no entries.
        empty.setAllocatedSize(kEmptyDaclSize);
        cleared.setDacl(empty);
    }
    // Only the DACL moves into sd, so the owner set above is kept.
    sd.copyDaclFrom(cleared);

    // Constructed before the write and destroyed on return, so its lifetime spans the write.
    OwnerChangePrivileges privileges;
    const WinError error = services.writeSecurity(path, sd);
    qCDebug(lcSecurity) << (nullDacl ? "null" : "empty") << "DACL written to" << path << ":"
                        << winErrorName(error);
    return error == ERROR_SUCCESS;
}

bool ResetToInherited(const QString& path)
{
    // The explicit entries go and the parent's inheritable ones come in with one unprotected
    // write; the null DACL the steps pass through on Windows never reaches the disk.
    const Acl noExplicitEntries;
    const WinError error =
        securityServices().setDacl(path, &noExplicitEntries, UNPROTECTED_DACL_SECURITY_INFORMATION);
    qCDebug(lcSecurity) << "reset to inherited:" << path << winErrorName(error);
    return error == ERROR_SUCCESS;
}

} // namespace zal
