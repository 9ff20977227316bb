/*
 * Builds a CurrentUser from the reentrant passwd and group lookups. The uid gives the login name
 * and the primary gid, getgrouplist gives every group id, and each id is turned into a name.
 * Administrator status follows from uid 0 or membership of sudo, wheel or admin, and the SID comes
 * from accounts::sidForUid.
 */
#include "zal/platform/current_user.h"

#include "zal/platform/accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace zal {

namespace {

// found separates "no passwd entry" from an entry whose fields happen to be empty.
struct PasswdEntry
{
    QString name;
    gid_t gid = 0;
    bool found = false;
};

PasswdEntry passwdEntry(uid_t uid)
{
    std::vector<char> buffer(1024);
    for (;;) {
        passwd pw;
        passwd* result = nullptr;
        const int rc = getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &result);
        // ERANGE means the buffer is too small. It grows fourfold from 1024 to at most 1048576
        // bytes; an ERANGE at that size falls through and returns no entry.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        if (rc != 0 || !result)
            return {};
        return {QString::fromLocal8Bit(result->pw_name), result->pw_gid, true};
    }
}

QString groupName(gid_t gid)
{
    std::vector<char> buffer(4096);
    for (;;) {
        group gr;
        group* result = nullptr;
        const int rc = getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &result);
        // The group buffer starts larger and may grow to 16 MiB, since a group record carries its
        // member list.
        if (rc == ERANGE && buffer.size() < (1u << 24)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        if (rc != 0 || !result)
            return QString::number(gid);
        return QString::fromLocal8Bit(result->gr_name);
    }
}

// The user's groups from the group database (primary first), as the account query sees them.
QList<gid_t> groupsOf(const QByteArray& name, gid_t primary)
{
    int count = 32;
    std::vector<gid_t> gids(count);
    // getgrouplist returns a negative value when the array is too small and sets count to the size
    // it needs. If count did not grow, retrying cannot help, so only the primary group is
    // returned.
    while (getgrouplist(name.constData(), primary, gids.data(), &count) < 0) {
        if (count <= int(gids.size()))
            return {primary};
        gids.resize(count);
    }
    // After success, count holds the number of ids actually written.
    return QList<gid_t>(gids.begin(), gids.begin() + count);
}

} // namespace

CurrentUser userForUid(uid_t uid)
{
    CurrentUser user;
    user.uid = uid;
    user.sid = accounts::sidForUid(uid);
    const PasswdEntry pw = passwdEntry(uid);
    user.name = pw.found ? pw.name : QString::number(uid);

    QStringList linuxGroups;
    if (pw.found) {
        for (gid_t gid : groupsOf(pw.name.toLocal8Bit(), pw.gid)) {
            const QString name = groupName(gid);
            // Repeats are dropped by name, because two gids can resolve to the same name.
            if (!linuxGroups.contains(name))
                linuxGroups.append(name);
        }
    }
    user.isAdministrator = uid == 0;
    for (const char* admin : {"sudo", "wheel", "admin"})
        user.isAdministrator = user.isAdministrator || linuxGroups.contains(QLatin1String(admin));

    if (user.isAdministrator)
        user.localGroups.append(QStringLiteral("Administrators"));
    // "Users" is always listed, after "Administrators" and before the Linux group names.
    user.localGroups.append(QStringLiteral("Users"));
    user.localGroups.append(linuxGroups);
    return user;
}

CurrentUser currentUser()
{
    return userForUid(geteuid());
}

} // namespace zal
