#pragma once

#include "zal/platform/sid.h"

#include <QString>
#include <optional>

namespace zal {

// Makes the account named trusteeName the owner of the object at path, with the take-ownership
// and restore privileges switched on around the change. "TrustedInstaller" (exactly so) stands for
// the service account NT Service\TrustedInstaller; every other name is looked up as written. A
// missing path or a name that does not resolve changes nothing and shows nothing. When a privilege
// can't be enabled the notice "You must logged on as Administrator.\n" is shown and the change is
// tried anyway. The restore privilege stays enabled afterwards; the take-ownership privilege is
// switched off again once no owner change of any thread is in progress. Returns whether the owner
// was written; callers that only need the effect may ignore it.
bool TakeOwnership(const QString& path, const QString& trusteeName);

// The same with the owner given as a SID (to give back exactly the owner an object had, also
// one whose SID names no account). No notice for a missing path.
bool TakeOwnershipBySid(const QString& path, const Sid& owner);

// Switches a privilege of the process token ("SeTakeOwnershipPrivilege", "SeRestorePrivilege")
// on or off. False for a name the token doesn't know, or when it can't be enabled because the
// process lacks the right it stands for.
bool EnablePrivilege(const QString& privilegeName, bool enable);

// The privileges an owner change needs (take ownership, restore), switched on for the object's
// lifetime as TakeOwnership does around its write, with the same notice for each one that can't
// be enabled. Writers whose steps change the owner hold one around their single write.
class OwnerChangePrivileges
{
public:
    OwnerChangePrivileges();
    ~OwnerChangePrivileges();
    OwnerChangePrivileges(const OwnerChangePrivileges&) = delete;
    OwnerChangePrivileges& operator=(const OwnerChangePrivileges&) = delete;
};

// The SID TakeOwnership gives an object for trusteeName ("TrustedInstaller" mapped as above);
// nothing when the name does not resolve.
std::optional<Sid> OwnerSidForName(const QString& trusteeName);

// The SID of an account name on the local system ("Everyone", "BUILTIN\Users", "alice"); nothing
// for an empty name or one no account has.
std::optional<Sid> LookupTrusteeSid(const QString& trusteeName);

} // namespace zal
