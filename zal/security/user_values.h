#pragma once

#include <QString>

namespace zal {

// The logged-on user as the engine tests access for it. Process-wide: the application sets the
// name at start-up and the groups when the main window opens, both on the user-interface thread
// before any worker starts; workers only read them.
QString CurrentUserName();
QString CurrentUserGroups(); // "<Administrators><Users><Everyone>" form
void SetCurrentUserName(const QString& name);
void SetCurrentUserGroups(const QString& groups);

// The effective user's account name from the platform.
QString QueryCurrentUserName();

// "<" + group + ">" for every local group of userName in the platform's order, then always
// "<Everyone>"; just "<Everyone>" when the user's groups can't be found.
QString QueryCurrentUserGroups(const QString& userName);

// Whether "<" + accountName + ">" occurs in a groups text (case-sensitive).
bool GroupsTextContains(const QString& groups, const QString& accountName);

} // namespace zal
