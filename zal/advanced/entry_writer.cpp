/*
 * Builds and writes the DACL that an Apply produces from explicit entry rows. WriteEntries reads
 * the current descriptor, and BuildEntriesDescriptor turns each row's name into a SID with
 * SidForRowName. Each entry is expanded with StoredForm and the result is put in canonical order.
 * Then either the entries inherited through ParentDacl are appended, or the DACL is marked
 * protected. The finished descriptor goes back in a single writeSecurity call.
 */
#include "zal/advanced/entry_writer.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"
#include "zal/platform/volumes.h"
#include "zal/platform/xattr_security.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/ownership.h"

#include <QDir>
#include <QFileInfo>

namespace zal {
namespace {

// The four generic rights: an allow or deny entry holding any of them is remapped by StoredForm.
constexpr quint32 kGenericBits = GENERIC_ALL | GENERIC_EXECUTE | GENERIC_WRITE | GENERIC_READ;

// The DACL of the folder that holds path on the same volume; nothing at a volume's root.
std::optional<Acl> ParentDacl(const QString& path)
{
    const QFileInfo info(path);
    const QString parent = info.absolutePath();
    // At a root, absolutePath equals the object's own path, and a mount point's parent folder lies
    // on another volume, so neither has a folder to inherit from.
    if (parent == info.absoluteFilePath() || volumes::isMountPoint(path))
        return std::nullopt;
    SecurityDescriptor sd;
    // A failed read, or any DACL state other than Present, leaves nothing to inherit.
    if (securityServices().readSecurity(parent, &sd) != ERROR_SUCCESS ||
        sd.daclState() != DaclState::Present)
        return std::nullopt;
    return sd.dacl();
}

} // namespace

std::optional<Sid> SidForRowName(const QString& name)
{
    // An account name is tried first. Only a name that resolves to no account and starts with "S-"
    // (in any case) is parsed as a SID string.
    if (std::optional<Sid> sid = OwnerSidForName(name))
        return sid;
    if (name.startsWith(QLatin1String("S-"), Qt::CaseInsensitive))
        return Sid::fromString(name);
    return std::nullopt;
}

QList<Ace> StoredForm(const Ace& ace)
{
    // These entries stay as they are: entries that are neither allow nor deny, entries without
    // generic bits, and inherit-only entries. An inherit-only entry does not apply to the object,
    // so its generic rights are kept for the children.
    if (!ace.isAllowOrDeny() || !(ace.mask() & kGenericBits) || ace.isInheritOnly())
        return {ace};
    Ace mapped = ace;
    mapped.setMask(mapGenericFileRights(ace.mask()));
    // For example, GENERIC_READ with object and container inheritance becomes two entries. The
    // first holds the mapped file rights with no inheritance flags, and NO_PROPAGATE_INHERIT_ACE
    // is cleared with them. The second is GENERIC_READ with the original flags plus
    // INHERIT_ONLY_ACE.
    const quint8 propagation = ace.flags() & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    if (!propagation)
        return {mapped};
    mapped.setFlags(ace.flags() &
                    ~(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | NO_PROPAGATE_INHERIT_ACE));
    Ace inheritOnly = ace;
    inheritOnly.setFlags(ace.flags() | INHERIT_ONLY_ACE);
    return {mapped, inheritOnly};
}

SecurityDescriptor BuildEntriesDescriptor(const QString& path, const SecurityDescriptor& current,
                                          const EntriesWrite& write, QStringList* unresolved)
{
    // The copy keeps the old group and SACL. Only the owner, the DACL and the DACL's control bits
    // are replaced.
    SecurityDescriptor sd = current;
    // An owner label that resolves to no SID leaves the old owner in place.
    if (std::optional<Sid> owner = SidForRowName(write.ownerName))
        sd.setOwner(*owner);

    Acl dacl;
    for (const PlannedAce& planned : write.entries) {
        const std::optional<Sid> sid = SidForRowName(planned.name);
        // An unresolved row is skipped rather than failing the build. The caller learns of it only
        // through unresolved, when one is given.
        if (!sid) {
            if (unresolved)
                unresolved->append(planned.name);
            continue;
        }
        for (const Ace& ace : StoredForm(Ace(planned.aceType, planned.applyTo, planned.mask, *sid)))
            dacl.append(ace);
    }
    // Only the explicit entries are canonicalized. Inherited entries are appended afterwards, so
    // they stay behind every explicit entry.
    CanonicalizeAcl(&dacl);

    // Every DACL control bit is cleared and rebuilt. Present and auto-inherited are always set;
    // protected is set only when inheritance is off.
    quint16 control =
        (sd.control() & ~SE_DACL_CONTROL_BITS) | SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED;
    if (write.includeInheritable) {
        if (const std::optional<Acl> parent = ParentDacl(path)) {
            // Whether the object is a folder decides which of the parent's inheritable entries
            // reach it.
            const bool container = QFileInfo(path).isDir();
            // The new owner and group go to inheritedEntries, with an empty Sid standing in for
            // one that is absent.
            dacl.entries().append(inheritedEntries(*parent, container, sd.owner().value_or(Sid()),
                                                   sd.group().value_or(Sid())));
            // The DACL takes the higher of its own revision and the parent's, because it now holds
            // entries copied from the parent.
            dacl.setRevision(qMax(dacl.revision(), parent->revision()));
        }
    } else {
        control |= SE_DACL_PROTECTED;
    }
    sd.setDacl(dacl);
    sd.setControl(control);
    return sd;
}

WinError WriteEntries(const QString& path, const EntriesWrite& write, QStringList* unresolved)
{
    SecurityServices& services = securityServices();
    SecurityDescriptor current;
    // A read failure returns before anything is built, so the object is left untouched.
    if (const WinError error = services.readSecurity(path, &current); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "entries for" << path << "not written, read:" << winErrorName(error);
        return error;
    }
    const SecurityDescriptor next = BuildEntriesDescriptor(path, current, write, unresolved);
    // An empty serialization means no valid descriptor was built, so nothing is written.
    if (next.bytes().isEmpty())
        return ERROR_INVALID_SECURITY_DESCR;
    const WinError error = services.writeSecurity(path, next);
    qCDebug(lcSecurity) << write.entries.size() << "entries written to" << path << ":"
                        << winErrorName(error);
    return error;
}

} // namespace zal
