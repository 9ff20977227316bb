#pragma once

#include <QList>
#include <QString>

namespace zal::tools {

// A small Windows installation's account data, for demo and test volumes.
struct WindowsFolderLayout
{
    struct Named
    {
        QString name;
        quint32 rid = 0; // relative id in the machine's account domain
    };
    struct Profile
    {
        QString sid;       // "S-1-5-21-...-1105"
        QString imagePath; // "C:\\Users\\bob"
    };

    QString machineName;           // ComputerName; empty: no SYSTEM hive
    quint32 domain[3] = {0, 0, 0}; // the machine's account domain S-1-5-21-a-b-c
    QList<Named> users;
    QList<Named> groups;
    QList<Named> aliases;    // local groups
    QList<Profile> profiles; // none: no SOFTWARE hive
    QString folderName = QStringLiteral("Windows");
};

// Writes root/Windows/System32/config/{SAM, SOFTWARE, SYSTEM} as Windows lays them out (the
// account domain's SID at the end of SAM\Domains\Account's "V" value, Names\<name> keys whose
// default value's type is the relative id, ProfileList, ComputerName of ControlSet001).
bool writeWindowsFolder(const QString& root, const WindowsFolderLayout& layout, QString* error);

// Writes one hive of the installation on its own (SAM, SOFTWARE or SYSTEM) to path.
bool writeSamHive(const QString& path, const WindowsFolderLayout& layout, QString* error);
bool writeSoftwareHive(const QString& path, const WindowsFolderLayout& layout, QString* error);
bool writeSystemHive(const QString& path, const WindowsFolderLayout& layout, QString* error);

} // namespace zal::tools
