#include "zal/advanced/entry_writer.h"

#include "zal/platform/inheritance.h"
#include "zal/platform/logging.h"
#include "zal/platform/paths.h"
#include "zal/platform/security_services.h"
#include "zal/platform/volumes.h"
#include "zal/security/account_names.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/ownership.h"

#include <QFileInfo>

namespace zal {
namespace {

// The DACL of the folder that holds path on the same volume; nothing at a volume's root.
std::optional<Acl> ParentDacl(const QString& path)
{
    const QString parent = paths::parentFolder(path);
    if (parent.isEmpty() || volumes::isMountPoint(path))
        return std::nullopt;
    SecurityDescriptor sd;
    if (securityServices().readSecurity(parent, &sd) != ERROR_SUCCESS ||
        sd.daclState() != DaclState::Present)
        return std::nullopt;
    return sd.dacl();
}

} // namespace

std::optional<Sid> SidForRowName(const QString& name)
{
    if (name.startsWith(QLatin1String("S-"), Qt::CaseInsensitive)) {
        if (std::optional<Sid> sid = Sid::fromString(name))
            return sid;
    }
    // Rows name accounts without their domain, and a bare name looks up well-known accounts
    // first without regard to case: the Linux group "users" would become BUILTIN\Users. The
    // account whose own name is exactly the row's wins.
    std::optional<Sid> first = OwnerSidForName(name);
    if (!first || SidToAccountName(*first) == name || name.contains(QLatin1Char('\\')))
        return first;
    for (const char* domain : {UnixUserDomain, UnixGroupDomain}) {
        const std::optional<Sid> sid =
            LookupTrusteeSid(QString::fromLatin1(domain) + QLatin1Char('\\') + name);
        if (sid && SidToAccountName(*sid) == name)
            return sid;
    }
    return first;
}

SecurityDescriptor BuildEntriesDescriptor(const QString& path, const SecurityDescriptor& current,
                                          const EntriesWrite& write, QStringList* unresolved)
{
    SecurityDescriptor sd = current;
    if (std::optional<Sid> owner = SidForRowName(write.ownerName))
        sd.setOwner(*owner);

    Acl dacl;
    for (const PlannedAce& planned : write.entries) {
        const std::optional<Sid> sid = SidForRowName(planned.name);
        if (!sid) {
            if (unresolved)
                unresolved->append(planned.name);
            continue;
        }
        dacl.append(Ace(planned.aceType, planned.applyTo, planned.mask, *sid));
    }
    CanonicalizeAcl(&dacl);

    quint16 control =
        (sd.control() & ~SE_DACL_CONTROL_BITS) | SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED;
    if (write.includeInheritable) {
        if (const std::optional<Acl> parent = ParentDacl(path)) {
            const bool container = QFileInfo(path).isDir();
            dacl.entries().append(inheritedEntries(*parent, container, sd.owner().value_or(Sid()),
                                                   sd.group().value_or(Sid())));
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
    // An entry whose account can't be found would be lost: nothing is written then.
    QStringList unknown;
    for (const PlannedAce& planned : write.entries) {
        if (!SidForRowName(planned.name))
            unknown.append(planned.name);
    }
    if (!unknown.isEmpty()) {
        if (unresolved)
            *unresolved = unknown;
        return ERROR_NONE_MAPPED;
    }
    SecurityServices& services = securityServices();
    SecurityDescriptor current;
    if (const WinError error = services.readSecurity(path, &current); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "entries for" << path << "not written, read:" << winErrorName(error);
        return error;
    }
    const SecurityDescriptor next = BuildEntriesDescriptor(path, current, write, unresolved);
    if (next.bytes().isEmpty())
        return ERROR_INVALID_SECURITY_DESCR;
    // Giving the object another owner needs the owner-change privileges around the write.
    std::optional<OwnerChangePrivileges> privileges;
    if (next.owner() != current.owner())
        privileges.emplace();
    const WinError error = services.writeSecurity(path, next);
    qCDebug(lcSecurity) << write.entries.size() << "entries written to" << path << ":"
                        << winErrorName(error);
    return error;
}

} // namespace zal
