#pragma once

#include "zal/platform/inheritance.h" // inheritedEntries(), declared there
#include "zal/platform/security_services.h"

namespace zal {

// The real security services. On NTFS the descriptor is read and written whole through the
// attribute system.ntfs_acl (ntfs-3g) or system.ntfs_security (ntfs3); elsewhere a read-only
// descriptor is derived from the POSIX owner, group and mode, and writes give
// ERROR_NOT_SUPPORTED.
class XattrSecurityServices : public SecurityServices
{
public:
    WinError getFileDacl(const QString& path, QByteArray* descriptor) override;
    WinError setFileDacl(const QString& path, QByteArrayView descriptor) override;
    WinError readSecurity(const QString& path, SecurityDescriptor* descriptor) override;
    WinError writeSecurity(const QString& path, const SecurityDescriptor& descriptor) override;
    WinError getOwner(const QString& path, Sid* owner) override;
    WinError setOwner(const QString& path, const Sid& owner) override;
    WinError getDaclAndGroup(const QString& path, SecurityDescriptor* descriptor) override;
    WinError setDacl(const QString& path, const Acl* dacl, quint32 securityInfo) override;
    WinError getInheritanceSource(const QString& path, bool isContainer, const Acl& acl,
                                  QStringList* sources) override;
    WinError lookupAccountName(const QString& name, Account* account) override;
    WinError lookupAccountSid(const Sid& sid, Account* account) override;
    QList<Account> knownAccounts() override;
    CurrentUser currentUser() override;
    WinError enablePrivilege(Privilege privilege, bool on) override;
    bool isPrivilegeEnabled(Privilege privilege) override;

    // The whole stored descriptor (owner, group, SACL, DACL). Off NTFS the derived one.
    WinError readDescriptor(const QString& path, SecurityDescriptor* descriptor);
    // Writes a whole descriptor (must carry owner and group). ERROR_NOT_SUPPORTED off NTFS.
    WinError writeDescriptor(const QString& path, const SecurityDescriptor& descriptor);
};

// Raw access to the descriptor attribute, for tests and benchmarks: the stored bytes.
// ERROR_NOT_SUPPORTED when path is not on an NTFS volume.
WinError readDescriptorAttribute(const QString& path, QByteArray* bytes);
WinError writeDescriptorAttribute(const QString& path, QByteArrayView bytes);

// The DACL of a POSIX object as a file server shows it: owner, group and Everyone allow entries
// from the rwx bits of mode (read = FILE_GENERIC_READ, write = FILE_GENERIC_WRITE + DELETE for
// the owner, execute = FILE_GENERIC_EXECUTE; the owner also gets READ_CONTROL, WRITE_DAC and
// WRITE_OWNER); entries with no rights are left out.
SecurityDescriptor posixDescriptor(uid_t uid, gid_t gid, mode_t mode, bool isDirectory);

} // namespace zal
