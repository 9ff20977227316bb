/*
 * Holds the process-wide current user's name, a cached SID for that name and a groups text, and
 * builds groups texts from the platform. SetCurrentUserName does the single SID lookup, which
 * AccountSidOf reuses for that exact name and replaces with a fresh platform lookup for any other.
 * QueryCurrentUserGroups turns local group names into the bracketed "<name>" text that
 * GroupsTextContains searches.
 */
#include "zal/security/user_values.h"

#include "zal/platform/current_user.h"
#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"

namespace zal {
namespace {

QString g_userName;
std::optional<Sid> g_userSid;
// Until SetCurrentUserGroups runs, membership tests see only Everyone.
QString g_userGroups = QStringLiteral("<Everyone>");

// A failed lookup yields nothing and is only logged at debug level.
std::optional<Sid> LookUpSid(const QString& accountName)
{
    Account account;
    if (const WinError error = securityServices().lookupAccountName(accountName, &account);
        error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "account" << accountName << "not found:" << winErrorName(error);
        return std::nullopt;
    }
    return account.sid;
}

} // namespace

QString CurrentUserName()
{
    return g_userName;
}

QString CurrentUserGroups()
{
    return g_userGroups;
}

void SetCurrentUserName(const QString& name)
{
    g_userName = name;
    // An empty name clears the cache without a lookup; a name with no account also leaves it
    // empty, so AccountSidOf then asks the platform on every call.
    g_userSid = name.isEmpty() ? std::nullopt : LookUpSid(name);
}

std::optional<Sid> AccountSidOf(const QString& accountName)
{
    // The cache answers only for an exact, case-sensitive match with the stored name.
    if (g_userSid && accountName == g_userName)
        return g_userSid;
    return LookUpSid(accountName);
}

void SetCurrentUserGroups(const QString& groups)
{
    g_userGroups = groups;
}

QString QueryCurrentUserName()
{
    return securityServices().currentUser().name;
}

QString QueryCurrentUserGroups(const QString& userName)
{
    SecurityServices& services = securityServices();
    QStringList groups;
    bool found = false;
    const CurrentUser self = services.currentUser();
    // An empty userName never matches the current user and falls through to an account lookup.
    if (!userName.isEmpty() && self.name == userName) {
        groups = self.localGroups;
        found = true;
    } else {
        Account account;
        if (services.lookupAccountName(userName, &account) == ERROR_SUCCESS) {
            // An account whose SID has no Unix uid gives no groups, so found stays false.
            if (const std::optional<uid_t> uid = account.sid.unixUid()) {
                groups = userForUid(*uid).localGroups;
                found = true;
            }
        }
    }
    if (!found)
        qCDebug(lcSecurity) << "no local groups for" << userName;

    QString text;
    for (const QString& group : groups)
        text += QLatin1Char('<') + group + QLatin1Char('>');
    // Appended in every case: groups {"Users"} give "<Users><Everyone>", no groups give
    // "<Everyone>".
    text += QStringLiteral("<Everyone>");
    qCDebug(lcSecurity) << "groups of" << userName << ":" << text;
    return text;
}

bool GroupsTextContains(const QString& groups, const QString& accountName)
{
    // The brackets keep partial names out: "User" is not found in "<Users><Everyone>".
    return groups.contains(QLatin1Char('<') + accountName + QLatin1Char('>'));
}

} // namespace zal
