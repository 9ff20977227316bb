#pragma once

#include "zal/platform/sid.h"
#include "zal/platform/win_error.h"

#include <QList>
#include <QString>

namespace zal {

// What kind of account a SID names (SID_NAME_USE).
enum class SidNameUse
{
    User = 1,
    Group = 2,
    Domain = 3,
    Alias = 4, // local group such as BUILTIN\Administrators
    WellKnownGroup = 5,
    DeletedAccount = 6,
    Invalid = 7,
    Unknown = 8,
    Computer = 9,
    Label = 10
};

struct Account
{
    Sid sid;
    QString name;   // "Administrators", "Everyone", "alice"
    QString domain; // "BUILTIN", "NT AUTHORITY", "" (Everyone, CREATOR OWNER), "Unix User" ...
    SidNameUse use = SidNameUse::Unknown;
    // The Windows installation the account belongs to: its Windows folder on a mounted volume
    // ("/media/disk/Windows"); empty for the accounts of this system.
    QString installation;
    // Known only from a user profile of that installation (a domain or online account, named
    // after its profile folder), not from its account database.
    bool profileOnly = false;

    // "DOMAIN\name", or the bare name when the domain is empty.
    QString qualifiedName() const;
    // The name owners and entries show: the qualified name for an account of a Windows
    // installation (its domain is the machine's name when known), else the name alone.
    QString shownName() const;
};

// Domains under which Linux accounts appear (the file-server convention for S-1-22-*).
inline constexpr char UnixUserDomain[] = "Unix User";
inline constexpr char UnixGroupDomain[] = "Unix Group";

// The accounts the local system knows: Windows' well-known SIDs with their Windows names and
// domains, Linux users as S-1-22-1-uid and Linux groups as S-1-22-2-gid.
//
// The user root is BUILTIN\Administrators (S-1-5-32-544): ntfs-3g without a user-mapping file maps
// uid 0 to that SID and back, so a file root creates is owned by Administrators. The layer keeps
// that rule everywhere: "root" looks up as Administrators, POSIX-derived descriptors show uid 0 as
// Administrators, and root is not listed as a user of its own. Other users, and all groups
// (gid 0 included), follow the S-1-22 convention. The SIDs ntfs-3g's default mapping gives other
// uids and gids (S-1-5-21-3141592653-589793238-462843383-(10000 + 2 * uid) for users, + 1 for
// groups) are named after the Linux account too, so files Linux users made on such a volume show
// their owners.
//
// Name look-up ignores case and accepts "DOMAIN\name" (the domain must then match too, also
// without regard to case; the host name is accepted as the domain of Linux accounts). A bare name
// is tried as a well-known account first, then as a Linux user, then as a Linux group, so "Users"
// is BUILTIN\Users even where a Linux group "users" exists (reach that one as "Unix Group\users").
// After these come the accounts of the Windows installations on mounted NTFS volumes
// (windows_accounts.h).
namespace accounts {

// ERROR_SUCCESS, or ERROR_NONE_MAPPED for a name no account has, ERROR_INVALID_PARAMETER for an
// empty name.
WinError lookupName(const QString& name, Account* account);

// ERROR_SUCCESS, ERROR_NONE_MAPPED for a SID without a name (e.g. a deleted account),
// ERROR_INVALID_SID for an invalid Sid.
WinError lookupSid(const Sid& sid, Account* account);

// Every account: the well-known ones in a fixed order, then the Linux users by uid, then the Linux
// groups by gid, then the accounts of Windows installations.
QList<Account> all();

// The well-known table alone, in its fixed order.
const QList<Account>& wellKnown();

// The SID of a Linux user (Administrators for uid 0) or group.
Sid sidForUid(uid_t uid);
Sid sidForGid(gid_t gid);

} // namespace accounts
} // namespace zal
