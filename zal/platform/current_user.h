#pragma once

#include "zal/platform/sid.h"

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace zal {

// The user the process acts as (effective uid).
struct CurrentUser
{
    uid_t uid = 0;
    QString name; // login name ("root", "alice"); the uid in decimal when it has no passwd entry
    Sid sid;      // see currentUser()
    bool isAdministrator = false; // root, or a member of sudo, wheel or admin
    // Local groups as Windows' local-group query lists them: "Administrators" when
    // isAdministrator, always "Users", then the names of the user's Linux groups (primary first,
    // then the supplementary ones in the order the system gives, without repeats).
    QStringList localGroups;
};

// The effective user. Its sid is S-1-22-1-uid, except for root: ntfs-3g stores files that root
// creates with Administrators (S-1-5-32-544) as owner and reads that owner back as uid 0, so root's
// SID is S-1-5-32-544 here and a file root made counts as root's own.
CurrentUser currentUser();

// The same for any uid (tests, and the name shown for a given account).
CurrentUser userForUid(uid_t uid);

} // namespace zal
