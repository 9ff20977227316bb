#pragma once

#include "zal/platform/accounts.h"

#include <QList>
#include <QString>

namespace zal {

// The accounts a Windows installation keeps in its registry hives, read read-only:
// - System32/config/SAM: the local users (Users\Names), groups (Groups\Names) and local groups
//   (Aliases\Names) of the machine's account domain, whose SID ends the domain's "V" value;
// - System32/config/SOFTWARE: ProfileList, every account with a profile (named after the
//   profile folder), kept where SAM does not name the SID already;
// - System32/config/SYSTEM: the machine's name (ComputerName of the current control set).
// A hive that is missing, unreadable, damaged or laid out otherwise adds nothing; why is logged
// (zal.accounts).
struct WindowsInstallation
{
    QString windowsFolder; // the folder as found on the volume ("/mnt/c/Windows")
    QString machineName;   // empty when the SYSTEM hive does not give it
    // Domain: the machine's name (also for profile-only accounts, whose own domain the hives do
    // not give), empty when unknown.
    QList<Account> accounts;
};

namespace windows_installation {

// The entry of folder called name, matched without regard to case (ntfs-3g is case-sensitive,
// Windows is not); empty when there is none. Exact matches win.
QString childIgnoringCase(const QString& folder, const QString& name);
// The path of a hive of the installation ("SAM", "SOFTWARE", "SYSTEM"); empty when missing.
QString hivePath(const QString& windowsFolder, const QString& hive);
// The Windows folder at the root of a volume; empty when there is none.
QString windowsFolderOf(const QString& volumeRoot);

WindowsInstallation read(const QString& windowsFolder);

} // namespace windows_installation
} // namespace zal
