/*
 * Maps between SIDs, account names and Linux users and groups. Lookups try, in order, a fixed
 * table of Windows well-known accounts, then the passwd and group databases (shown under the
 * S-1-22 domains), then windows_accounts. lookupName splits off an optional "DOMAIN\" prefix
 * before trying each source in turn. lookupSid tries the table, then any uid or gid the SID
 * carries, including the ntfs-3g default mapping. The table is built once in a function-local
 * static, and the full user and group enumerations share one mutex.
 */
#include "zal/platform/accounts.h"

#include "zal/platform/windows_accounts.h"

#include <QHash>
#include <QSysInfo>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace zal {

// With an empty domain (Everyone, CREATOR OWNER) the bare name is returned, with no leading
// backslash.
QString Account::qualifiedName() const
{
    return domain.isEmpty() ? name : domain + QLatin1Char('\\') + name;
}

QString Account::shownName() const
{
    // Accounts of this system show the bare name even when they have a domain such as NT
    // AUTHORITY; only a non-empty installation gives "DOMAIN\name".
    return installation.isEmpty() ? name : qualifiedName();
}

namespace accounts {

namespace {

// An account of this system (not of a Windows installation on a volume).
Account systemAccount(const Sid& sid, const QString& name, const QString& domain, SidNameUse use)
{
    // installation stays empty and profileOnly false, which marks the account as this system's and
    // makes shownName() give the bare name.
    Account a;
    a.sid = sid;
    a.name = name;
    a.domain = domain;
    a.use = use;
    return a;
}

// An entry with needsDomain is skipped by a bare-name lookup in lookupName and matches only when
// the given domain equals its own.
struct WellKnown
{
    Account account;
    bool needsDomain = false; // found only as "DOMAIN\name" (service accounts)
};

const QList<WellKnown>& table()
{
    // Built once on first call; findWellKnown and lookupName scan it front to back, so the first
    // entry with a matching SID or name wins.
    static const QList<WellKnown> t = [] {
        const QString nt = QStringLiteral("NT AUTHORITY");
        const QString builtin = QStringLiteral("BUILTIN");
        const auto wkg = SidNameUse::WellKnownGroup;
        const auto alias = SidNameUse::Alias;
        auto e = [](const Sid& sid, const char* name, const QString& domain, SidNameUse use,
                    bool needsDomain = false) {
            return WellKnown{systemAccount(sid, QString::fromLatin1(name), domain, use),
                             needsDomain};
        };
        // This order is the order wellKnown() and all() return. The first seven entries have an
        // empty domain, so "\Everyone" (empty domain part) still matches Everyone.
        return QList<WellKnown>{
            e(Sid::everyone(), "Everyone", {}, wkg),
            e(Sid::creatorOwner(), "CREATOR OWNER", {}, wkg),
            e(Sid::creatorGroup(), "CREATOR GROUP", {}, wkg),
            e(Sid::ownerRights(), "OWNER RIGHTS", {}, wkg),
            e(Sid(0, {0}), "NULL SID", {}, wkg),
            e(Sid(2, {0}), "LOCAL", {}, wkg),
            e(Sid(2, {1}), "CONSOLE LOGON", {}, wkg),
            e(Sid::localSystem(), "SYSTEM", nt, wkg),
            e(Sid::authenticatedUsers(), "Authenticated Users", nt, wkg),
            e(Sid::interactive(), "INTERACTIVE", nt, wkg),
            e(Sid::network(), "NETWORK", nt, wkg),
            e(Sid(5, {1}), "DIALUP", nt, wkg),
            e(Sid(5, {3}), "BATCH", nt, wkg),
            e(Sid::service(), "SERVICE", nt, wkg),
            e(Sid(5, {7}), "ANONYMOUS LOGON", nt, wkg),
            e(Sid(5, {10}), "SELF", nt, wkg),
            e(Sid(5, {12}), "RESTRICTED", nt, wkg),
            e(Sid(5, {13}), "TERMINAL SERVER USER", nt, wkg),
            e(Sid(5, {14}), "REMOTE INTERACTIVE LOGON", nt, wkg),
            e(Sid(5, {15}), "This Organization", nt, wkg),
            e(Sid(5, {17}), "IUSR", nt, wkg),
            e(Sid::localService(), "LOCAL SERVICE", nt, wkg),
            e(Sid::networkService(), "NETWORK SERVICE", nt, wkg),
            e(Sid::administrators(), "Administrators", builtin, alias),
            e(Sid::users(), "Users", builtin, alias),
            e(Sid::guests(), "Guests", builtin, alias),
            e(Sid::powerUsers(), "Power Users", builtin, alias),
            e(Sid(5, {32, 551}), "Backup Operators", builtin, alias),
            e(Sid(5, {32, 552}), "Replicator", builtin, alias),
            e(Sid(5, {32, 555}), "Remote Desktop Users", builtin, alias),
            e(Sid(5, {32, 556}), "Network Configuration Operators", builtin, alias),
            e(Sid(5, {32, 558}), "Performance Monitor Users", builtin, alias),
            e(Sid(5, {32, 559}), "Performance Log Users", builtin, alias),
            e(Sid(5, {32, 562}), "Distributed COM Users", builtin, alias),
            e(Sid(5, {32, 568}), "IIS_IUSRS", builtin, alias),
            e(Sid(5, {32, 569}), "Cryptographic Operators", builtin, alias),
            e(Sid(5, {32, 573}), "Event Log Readers", builtin, alias),
            e(Sid(5, {32, 580}), "Remote Management Users", builtin, alias),
            e(Sid::trustedInstaller(), "TrustedInstaller", QStringLiteral("NT SERVICE"), wkg, true),
            e(Sid(15, {2, 1}), "ALL APPLICATION PACKAGES",
              QStringLiteral("APPLICATION PACKAGE AUTHORITY"), wkg, true),
        };
    }();
    return t;
}

// ntfs-3g's default user mapping: S-1-5-21-3141592653-589793238-462843383-(10000 + 2 * id [+ 1]).
constexpr quint32 NtfsDefaultDomain[] = {21, 3141592653u, 589793238u, 462843383u};
constexpr quint32 NtfsDefaultBase = 10000;

// Accepts only S-1-5 SIDs with exactly five sub-authorities, the first four equal to the default
// domain, and returns the RID minus the base. Example: RID 10003 gives 3; lookupSid sees an odd
// value and takes gid 3 / 2 = 1.
std::optional<quint32> ntfsDefaultRid(const Sid& sid)
{
    const auto& sub = sid.subAuthorities();
    if (sid.identifierAuthority() != 5 || sub.size() != 5)
        return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        if (sub[i] != NtfsDefaultDomain[i])
            return std::nullopt;
    }
    // RIDs below the base are not from this mapping; without this check the unsigned subtraction
    // would wrap around.
    if (sub[4] < NtfsDefaultBase)
        return std::nullopt;
    return sub[4] - NtfsDefaultBase;
}

// getpw*_r / getgr*_r with a buffer that grows on ERANGE.
template <typename Entry, typename Call>
bool lookupEntry(Entry* entry, Call call)
{
    // Starts at 1 KiB and grows fourfold on ERANGE while under 1 MiB (1024, 4096, ..., 1048576);
    // an ERANGE at 1 MiB is returned as failure.
    std::vector<char> buffer(1024);
    for (;;) {
        Entry* result = nullptr;
        const int rc = call(entry, buffer.data(), buffer.size(), &result);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        // "Not found" (rc 0 with a null result) and any error both give false, so callers can't
        // tell them apart.
        return rc == 0 && result != nullptr;
    }
}

std::optional<QString> userName(uid_t uid)
{
    passwd pw;
    QString name;
    // The name is copied inside the call because pw_name points into lookupEntry's buffer, which
    // is freed when lookupEntry returns.
    const bool ok = lookupEntry(&pw, [&](passwd* e, char* b, size_t n, passwd** r) {
        const int rc = getpwuid_r(uid, e, b, n, r);
        if (rc == 0 && *r)
            name = QString::fromLocal8Bit((*r)->pw_name);
        return rc;
    });
    return ok ? std::optional(name) : std::nullopt;
}

std::optional<QString> groupName(gid_t gid)
{
    group gr;
    QString name;
    const bool ok = lookupEntry(&gr, [&](group* e, char* b, size_t n, group** r) {
        const int rc = getgrgid_r(gid, e, b, n, r);
        if (rc == 0 && *r)
            name = QString::fromLocal8Bit((*r)->gr_name);
        return rc;
    });
    return ok ? std::optional(name) : std::nullopt;
}

std::optional<uid_t> uidOfName(const QString& name)
{
    passwd pw;
    // The initial 0 is never returned on failure, since ok is then false and nullopt is returned.
    uid_t uid = 0;
    const QByteArray n = name.toLocal8Bit();
    const bool ok = lookupEntry(&pw, [&](passwd* e, char* b, size_t len, passwd** r) {
        const int rc = getpwnam_r(n.constData(), e, b, len, r);
        if (rc == 0 && *r)
            uid = (*r)->pw_uid;
        return rc;
    });
    return ok ? std::optional(uid) : std::nullopt;
}

std::optional<gid_t> gidOfName(const QString& name)
{
    group gr;
    gid_t gid = 0;
    const QByteArray n = name.toLocal8Bit();
    const bool ok = lookupEntry(&gr, [&](group* e, char* b, size_t len, group** r) {
        const int rc = getgrnam_r(n.constData(), e, b, len, r);
        if (rc == 0 && *r)
            gid = (*r)->gr_gid;
        return rc;
    });
    return ok ? std::optional(gid) : std::nullopt;
}

std::mutex& enumerationMutex()
{
    // Shared by allUsers and allGroups: setpwent/getpwent_r and setgrent/getgrent_r advance
    // process-wide cursors, and concurrent enumerations would interleave.
    static std::mutex m;
    return m;
}

QList<QPair<uid_t, QString>> allUsers()
{
    std::lock_guard lock(enumerationMutex());
    QList<QPair<uid_t, QString>> users;
    setpwent();
    // On ERANGE the same entry is retried with a larger buffer. Any other error, or the end of the
    // database, ends the list and keeps what was already read.
    std::vector<char> buffer(4096);
    passwd pw;
    passwd* result = nullptr;
    for (;;) {
        const int rc = getpwent_r(&pw, buffer.data(), buffer.size(), &result);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        if (rc != 0 || !result)
            break;
        users.append({result->pw_uid, QString::fromLocal8Bit(result->pw_name)});
    }
    endpwent();
    // Sorted so all() lists users by uid. std::sort is not stable, so names that share a uid may
    // come in either order.
    std::sort(users.begin(), users.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return users;
}

QList<QPair<gid_t, QString>> allGroups()
{
    std::lock_guard lock(enumerationMutex());
    QList<QPair<gid_t, QString>> groups;
    setgrent();
    // Group entries carry member lists, so the buffer starts at 64 KiB and may grow while under 16
    // MiB.
    std::vector<char> buffer(1 << 16);
    group gr;
    group* result = nullptr;
    for (;;) {
        const int rc = getgrent_r(&gr, buffer.data(), buffer.size(), &result);
        if (rc == ERANGE && buffer.size() < (1u << 24)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        if (rc != 0 || !result)
            break;
        groups.append({result->gr_gid, QString::fromLocal8Bit(result->gr_name)});
    }
    endgrent();
    std::sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return groups;
}

// Linux names are case-sensitive, Windows names are not: an exact match first, then the account
// whose name matches without regard to case.
template <typename Id>
std::optional<Id> findLinuxAccount(const QString& name, std::optional<Id> (*byName)(const QString&),
                                   QList<QPair<Id, QString>> (*all)())
{
    // An exact, case-sensitive match wins. Only on a miss is the whole database enumerated.
    // Example: "Alice" finds user "alice" only in the loop; if both "alice" and "ALICE" exist, the
    // lower id wins because the list is sorted.
    if (auto id = byName(name))
        return id;
    for (const auto& [id, n] : all()) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return id;
    }
    return std::nullopt;
}

const Account* findWellKnown(const Sid& sid)
{
    for (const WellKnown& w : table()) {
        if (w.account.sid == sid)
            return &w.account;
    }
    return nullptr;
}

Account userAccount(uid_t uid, const QString& name)
{
    // Uid 0 becomes the table's Administrators entry; findWellKnown cannot return null here
    // because that SID is in the table.
    if (uid == 0)
        return *findWellKnown(Sid::administrators());
    return systemAccount(Sid::unixUser(uid), name, QString::fromLatin1(UnixUserDomain),
                         SidNameUse::User);
}

Account groupAccount(gid_t gid, const QString& name)
{
    return systemAccount(Sid::unixGroup(gid), name, QString::fromLatin1(UnixGroupDomain),
                         SidNameUse::Group);
}

bool isHostName(const QString& domain)
{
    const QString host = QSysInfo::machineHostName();
    // An empty host name matches nothing. Otherwise the domain may be the full host name or its
    // part before the first dot.
    return !host.isEmpty() &&
           (domain.compare(host, Qt::CaseInsensitive) == 0 ||
            domain.compare(host.section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive) == 0);
}

} // namespace

const QList<Account>& wellKnown()
{
    // The table's accounts without the needsDomain flag, copied once.
    static const QList<Account> list = [] {
        QList<Account> l;
        for (const WellKnown& w : table())
            l.append(w.account);
        return l;
    }();
    return list;
}

Sid sidForUid(uid_t uid)
{
    // Follows the same rule as userAccount, so an owner set for uid 0 reads back as Administrators
    // through the table.
    return uid == 0 ? Sid::administrators() : Sid::unixUser(uid);
}
Sid sidForGid(gid_t gid)
{
    return Sid::unixGroup(gid);
}

WinError lookupName(const QString& qualified, Account* account)
{
    // Surrounding whitespace is dropped, and only the first backslash splits: "A\B\C" gives domain
    // "A" and name "B\C".
    const QString trimmed = qualified.trimmed();
    if (trimmed.isEmpty())
        return ERROR_INVALID_PARAMETER;
    const qsizetype slash = trimmed.indexOf(QLatin1Char('\\'));
    const bool hasDomain = slash >= 0;
    const QString domain = hasDomain ? trimmed.left(slash) : QString();
    const QString name = hasDomain ? trimmed.mid(slash + 1) : trimmed;
    // A trailing backslash ("BUILTIN\") leaves an empty name, which is reported as unmapped rather
    // than invalid.
    if (name.isEmpty())
        return ERROR_NONE_MAPPED;

    for (const WellKnown& w : table()) {
        if (w.account.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // With a domain, both parts must match regardless of case. Without one, needsDomain
        // entries are passed over, so a bare "TrustedInstaller" goes on to the Linux and Windows
        // lookups.
        if (hasDomain ? w.account.domain.compare(domain, Qt::CaseInsensitive) == 0
                      : !w.needsDomain) {
            *account = w.account;
            return ERROR_SUCCESS;
        }
    }

    // A bare name may be a user or a group. "Unix User" or "Unix Group" picks one, and the host
    // name allows both. Any other domain skips Linux accounts entirely.
    const bool userDomain =
        !hasDomain || domain.compare(QLatin1String(UnixUserDomain), Qt::CaseInsensitive) == 0 ||
        isHostName(domain);
    const bool groupDomain =
        !hasDomain || domain.compare(QLatin1String(UnixGroupDomain), Qt::CaseInsensitive) == 0 ||
        isHostName(domain);
    if (userDomain) {
        if (const auto uid = findLinuxAccount<uid_t>(name, uidOfName, allUsers)) {
            *account = userAccount(*uid, userName(*uid).value_or(name));
            return ERROR_SUCCESS;
        }
    }
    if (groupDomain) {
        if (const auto gid = findLinuxAccount<gid_t>(name, gidOfName, allGroups)) {
            *account = groupAccount(*gid, groupName(*gid).value_or(name));
            return ERROR_SUCCESS;
        }
    }
    // Also reached by a bare name that matched nothing, with domain then empty.
    return windows_accounts::lookupName(domain, name, account);
}

WinError lookupSid(const Sid& sid, Account* account)
{
    if (!sid.isValid())
        return ERROR_INVALID_SID;
    // The table is checked first, so a SID in it, S-1-5-32-544 included, always gets its Windows
    // name.
    if (const Account* known = findWellKnown(sid)) {
        *account = *known;
        return ERROR_SUCCESS;
    }
    std::optional<uid_t> uid = sid.unixUid();
    std::optional<gid_t> gid = sid.unixGid();
    // An ntfs-3g default SID overrides whatever uid or gid the Sid reported. Example: RID 12000
    // gives offset 2000, which is even, so uid 1000.
    if (const auto rid = ntfsDefaultRid(sid)) {
        if (*rid % 2 == 0)
            uid = uid_t(*rid / 2);
        else
            gid = gid_t(*rid / 2);
    }
    if (uid) {
        if (const auto name = userName(*uid)) {
            *account =
                systemAccount(sid, *name, QString::fromLatin1(UnixUserDomain), SidNameUse::User);
            return ERROR_SUCCESS;
        }
    }
    if (gid) {
        if (const auto name = groupName(*gid)) {
            *account = groupAccount(*gid, *name);
            // groupAccount builds an S-1-22 SID from the gid; this puts back the SID that was
            // asked for.
            account->sid = sid;
            return ERROR_SUCCESS;
        }
    }
    return windows_accounts::lookupSid(sid, account);
}

QList<Account> all()
{
    // Root is skipped among the users because it already appears as Administrators in the
    // well-known part; all groups, gid 0 included, are listed.
    QList<Account> list = wellKnown();
    for (const auto& [uid, name] : allUsers()) {
        if (uid != 0)
            list.append(userAccount(uid, name));
    }
    for (const auto& [gid, name] : allGroups())
        list.append(groupAccount(gid, name));
    list.append(windows_accounts::all());
    return list;
}

} // namespace accounts
} // namespace zal
