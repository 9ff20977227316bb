#pragma once

#include "zal/platform/accounts.h"
#include "zal/platform/acl.h"
#include "zal/platform/current_user.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/sid.h"
#include "zal/platform/token.h"
#include "zal/platform/win_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace zal {

// Everything the security engine asks of the platform, with the results of the Windows calls it
// stands for. Paths are absolute POSIX paths of files or folders. The real implementation works
// on NTFS through the descriptor attribute and derives read-only descriptors elsewhere; tests of
// pure logic may set a fake one with setSecurityServices().
class SecurityServices
{
public:
    virtual ~SecurityServices() = default;

    // --- file security (DACL part only) -------------------------------------------------------

    // The object's DACL as a self-relative descriptor: header, DACL, owner and group offsets 0,
    // control = the stored DACL bits + SE_SELF_RELATIVE. ERROR_FILE_NOT_FOUND / _PATH_NOT_FOUND,
    // ERROR_ACCESS_DENIED, ERROR_INVALID_SECURITY_DESCR (unreadable stored descriptor).
    virtual WinError getFileDacl(const QString& path, QByteArray* descriptor) = 0;

    // Replaces the object's DACL and its DACL control bits as in descriptor (absent, null or
    // present; no inheritance added, children untouched); owner, group and SACL stay. Every DACL
    // write of these services stores the entries as Windows does (see storedForm()): generic
    // rights mapped in entries that apply to the object, such an entry that propagates split.
    // ERROR_INVALID_SECURITY_DESCR for bytes that do not parse, ERROR_NOT_SUPPORTED off NTFS.
    virtual WinError setFileDacl(const QString& path, QByteArrayView descriptor) = 0;

    // --- whole descriptor (one read, one write per object) --------------------------------------

    // The whole stored descriptor: owner, group, DACL with its control bits, SACL. Off NTFS the
    // read-only one derived from the POSIX owner, group and mode.
    virtual WinError readSecurity(const QString& path, SecurityDescriptor* descriptor) = 0;
    // Writes owner, group, DACL (in the stored form) and control in one call (the descriptor must
    // carry owner and group). Either all of it is stored or nothing changed. ERROR_NOT_SUPPORTED
    // off NTFS.
    virtual WinError writeSecurity(const QString& path, const SecurityDescriptor& descriptor) = 0;

    // --- named security ------------------------------------------------------------------------

    // ERROR_INVALID_OWNER when the stored descriptor names no owner.
    virtual WinError getOwner(const QString& path, Sid* owner) = 0;
    // Replaces the owner only (the whole descriptor is rewritten with the new owner).
    virtual WinError setOwner(const QString& path, const Sid& owner) = 0;

    // DACL plus group of the object: a descriptor with no owner. Not self-relative on Windows,
    // but here just a value.
    virtual WinError getDaclAndGroup(const QString& path, SecurityDescriptor* descriptor) = 0;

    // Sets the DACL (nullptr = null DACL) as SetNamedSecurityInfo does for a file object.
    // securityInfo may hold PROTECTED_DACL_SECURITY_INFORMATION (the list is written as given,
    // SE_DACL_PROTECTED set) or UNPROTECTED_DACL_SECURITY_INFORMATION (the list's inherited
    // entries are dropped, its explicit ones kept first, then the entries the parent folder's
    // inheritable entries give this object; SE_DACL_PROTECTED cleared, SE_DACL_AUTO_INHERITED
    // set); with neither the object's current protection decides. Only this object changes.
    virtual WinError setDacl(const QString& path, const Acl* dacl, quint32 securityInfo) = 0;

    // For each entry of acl (which belongs, or is to belong, to the object at path; isContainer
    // tells its kind) the folder the inherited entry comes from, as a path without a trailing
    // slash; empty for explicit entries and when no ancestor produces it. The walk goes up from
    // the parent while the producing entry is itself inherited, and names the folder where the
    // entry is set explicitly (as Windows does); when the chain breaks earlier, the last folder
    // that produced it. It stops at the volume's root. One string per entry.
    virtual WinError getInheritanceSource(const QString& path, bool isContainer, const Acl& acl,
                                          QStringList* sources) = 0;

    // --- accounts -------------------------------------------------------------------------------

    // See accounts.h; ERROR_NONE_MAPPED when unknown.
    virtual WinError lookupAccountName(const QString& name, Account* account) = 0;
    virtual WinError lookupAccountSid(const Sid& sid, Account* account) = 0;
    virtual QList<Account> knownAccounts() = 0;

    // --- current user and privileges ------------------------------------------------------------

    virtual CurrentUser currentUser() = 0;
    // ERROR_SUCCESS, or ERROR_PRIVILEGE_NOT_HELD when enabling a privilege whose capability the
    // process lacks.
    virtual WinError enablePrivilege(Privilege privilege, bool on) = 0;
    virtual bool isPrivilegeEnabled(Privilege privilege) = 0;
};

// The process-wide services: the real implementation unless a test set another.
SecurityServices& securityServices();
// Sets the services securityServices() returns (not owned); nullptr restores the real one.
void setSecurityServices(SecurityServices* services);

// The real implementation (descriptor attribute on NTFS, POSIX-derived descriptors elsewhere).
SecurityServices& realSecurityServices();

} // namespace zal
