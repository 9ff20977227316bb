#pragma once

#include "zal/platform/volumes.h"
#include "zal/security/access_state.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zal {

// What a row of the defaults list stands for (also picks its icon).
enum class DefaultLocationKind : int
{
    Root = 0,         // a volume's root
    SystemFolder = 1, // the Windows folder, System32, SysWOW64
};

// One place the built-in default descriptors can be restored onto, as the restore dialog lists
// it.
struct DefaultLocationRow
{
    DefaultLocationKind kind = DefaultLocationKind::Root;
    QString classText;  // Name column: "Root directory", "Root directory(SYSTEM)", "System Folder"
    QString path;       // the location
    QString fileSystem; // "NTFS", "ext4" ...
    AccessState accessState = AccessState::Allowed;
    QString accessStateText; // "Allowed", "Read Only", "Denied"
    QString owner;           // owner's account name; empty when unreadable or nameless
    QByteArray descriptor;   // copy of the default descriptor on NTFS; empty elsewhere (skipped)
};

// A Windows installation seen from here: a folder named Windows (in any letter case) at the root
// of an NTFS volume, the first in mount order. Empty when there is none.
QString FindWindowsFolder(const QList<Volume>& volumes);

// The Windows folder of every NTFS volume that has one at its root, in mount order.
QStringList FindWindowsFolders(const QList<Volume>& volumes);

// The system folders of a Windows folder: System32 and, on a 64-bit Windows, SysWOW64 (names
// matched in any letter case); only those that exist.
QStringList SystemFolders(const QString& windowsFolder);

// One row per existing location: every volume's root in the given (mount) order, then the Windows
// folder and its system folders. The root of the volume that holds windowsFolder reads "Root
// directory(SYSTEM)" and gets the Windows-drive descriptor; other roots get the root descriptor;
// the system folders get the system-folder descriptor. windowsFolder may be empty (no Windows
// installation): then there are only root rows.
QList<DefaultLocationRow> ListDefaultLocations(const QList<Volume>& volumes,
                                               const QString& windowsFolder);
// The same for several Windows installations: the root of each one's volume is marked, and each
// one's folders follow the roots in the given order.
QList<DefaultLocationRow> ListDefaultLocations(const QList<Volume>& volumes,
                                               const QStringList& windowsFolders);

// The same for this system's volumes and every Windows installation found on them.
QList<DefaultLocationRow> ListDefaultLocations();

} // namespace zal
