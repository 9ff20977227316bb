#pragma once

#include "zal/platform/sid.h"

#include <QString>
#include <optional>

namespace zal {

// The logged-on user as the engine tests access for it. Process-wide: the application sets the
// name at start-up and the groups when the main window opens, both on the user-interface thread
// before any worker starts; workers only read them.
QString CurrentUserName();
QString CurrentUserGroups(); // "<Administrators><Users><Everyone>" form
// Also looks the name's SID up once, so that access checks for the current user need not ask
// the account database for every object.
void SetCurrentUserName(const QString& name);
void SetCurrentUserGroups(const QString& groups);

// The SID of accountName: the one found when the current user's name was set when accountName is
// that name, else asked from the platform. Nothing when the name has no account.
std::optional<Sid> AccountSidOf(const QString& accountName);

// The effective user's account name from the platform.
QString QueryCurrentUserName();

// "<" + group + ">" for every local group of userName in the platform's order, then always
// "<Everyone>"; just "<Everyone>" when the user's groups can't be found.
QString QueryCurrentUserGroups(const QString& userName);

// Whether "<" + accountName + ">" occurs in a groups text (case-sensitive).
bool GroupsTextContains(const QString& groups, const QString& accountName);

} // namespace zal
