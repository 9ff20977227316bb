#pragma once

#include "zal/platform/accounts.h"

#include <QList>
#include <QString>

namespace zal::windows_accounts {

// The accounts of the Windows installations on the mounted NTFS volumes (a Windows folder at a
// volume's root; see windows_installation.h). Every call first follows the mount table, so volumes
// mounted or unmounted meanwhile add or drop their accounts; a hive is read once and again only
// when its file changed (its size, time or inode), and a Windows folder copied onto a volume
// counts from then on (both looked at every recheck interval). Answers come from memory and are
// safe from any thread.
//
// Names match without regard to case. A bare name found in two installations (for different
// SIDs) names neither; "MACHINE\name" picks the installation by its machine name.

// ERROR_SUCCESS or ERROR_NONE_MAPPED.
WinError lookupSid(const Sid& sid, Account* account);
// domain is empty for a bare name.
WinError lookupName(const QString& domain, const QString& name, Account* account);
// Every account, installation by installation in mount order, each in hive order.
QList<Account> all();

// How often the hive files are looked at for changes, in milliseconds (default 2000; 0 looks at
// every call).
void setRecheckInterval(int milliseconds);

} // namespace zal::windows_accounts
