/*
 * Lists the places whose security can be restored to a built-in default: every mounted volume
 * root, and each Windows folder with its System32 and SysWOW64 folders. Windows folders are
 * searched for on NTFS volumes only. Each one is tied to the volume with the longest mount point
 * above it, and that volume's root row gets the Windows-drive descriptor and the system mark.
 * Every row also reads its current owner and access state from disk, so listing touches each path.
 */
#include "zal/security/default_locations.h"

#include "zal/platform/logging.h"
#include "zal/platform/paths.h"
#include "zal/res/string_table.h"
#include "zal/security/account_names.h"
#include "zal/security/default_descriptors.h"
#include "zal/security/effective_access.h"
#include "zal/security/word_lists.h"

#include <QDir>
#include <QFileInfo>

namespace zal {
namespace {

// Fields of the location-class word list.
constexpr int kRootClass = 0;
constexpr int kSystemFolderClass = 1;
constexpr int kSystemMark = 2;

// The sub-folder of folder named name in any letter case, preferring the exact spelling; empty
// when there is none.
QString ChildFolder(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // The exact spelling is tried first, so the directory scan runs only when it misses.
    if (QFileInfo(dir.filePath(name)).isDir())
        return QDir::cleanPath(dir.filePath(name));
    // Hidden is included so that a hidden folder with the name is still found.
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir::cleanPath(dir.filePath(entry));
    }
    return {};
}

// The volume of the list that holds path: the one with the longest mount point above it.
const Volume* VolumeHolding(const QList<Volume>& volumes, const QString& path)
{
    // The pointer returned points into volumes, so it stays valid only while that list does;
    // holdsWindows compares such pointers by address.
    const qsizetype holder = paths::longestMountPointHolding(
        volumes, path, [](const Volume& v) { return QDir::cleanPath(v.mountPoint); });
    return holder < 0 ? nullptr : &volumes[holder];
}

DefaultLocationRow MakeRow(DefaultLocationKind kind, const QString& classText, const QString& path,
                           const QString& fileSystem, const QByteArray& descriptor)
{
    DefaultLocationRow row;
    row.kind = kind;
    row.classText = classText;
    row.path = path;
    row.fileSystem = fileSystem;
    // Reads the owner and access state from disk for every row.
    const OwnerAndAccess security = GetOwnerAndAccessState(path);
    row.accessState = security.accessState;
    row.accessStateText = AccessStateText(row.accessState);
    row.owner = security.ownerName;
    // Only NTFS stores such a descriptor; other rows are skipped by the restore.
    if (fileSystem.compare(QLatin1String("NTFS"), Qt::CaseInsensitive) == 0)
        row.descriptor = descriptor;
    return row;
}

} // namespace

QString FindWindowsFolder(const QList<Volume>& volumes)
{
    // Volumes are tried in list order, and the first NTFS one holding a Windows folder wins.
    for (const Volume& v : volumes) {
        if (v.fileSystem.compare(QLatin1String("NTFS"), Qt::CaseInsensitive) != 0)
            continue;
        const QString windows = ChildFolder(v.mountPoint, QStringLiteral("Windows"));
        if (!windows.isEmpty())
            return windows;
    }
    return {};
}

QStringList SystemFolders(const QString& windowsFolder)
{
    QStringList folders;
    if (windowsFolder.isEmpty())
        return folders;
    // A missing folder is left out, so the result holds zero, one or two paths.
    for (const char* name : {"System32", "SysWOW64"}) {
        const QString folder = ChildFolder(windowsFolder, QString::fromLatin1(name));
        if (!folder.isEmpty())
            folders.append(folder);
    }
    return folders;
}

QStringList FindWindowsFolders(const QList<Volume>& volumes)
{
    QStringList folders;
    for (const Volume& v : volumes) {
        if (v.fileSystem.compare(QLatin1String("NTFS"), Qt::CaseInsensitive) != 0)
            continue;
        const QString windows = ChildFolder(v.mountPoint, QStringLiteral("Windows"));
        if (!windows.isEmpty())
            folders.append(windows);
    }
    return folders;
}

QList<DefaultLocationRow> ListDefaultLocations(const QList<Volume>& volumes,
                                               const QString& windowsFolder)
{
    // An empty folder becomes an empty list, so no volume is marked as a Windows drive.
    return ListDefaultLocations(volumes, windowsFolder.isEmpty() ? QStringList()
                                                                 : QStringList{windowsFolder});
}

QList<DefaultLocationRow> ListDefaultLocations(const QList<Volume>& volumes,
                                               const QStringList& windowsFolders)
{
    const DefaultDescriptorSet& defaults = DefaultDescriptors();
    // Each Windows folder with the volume that holds it (its "Windows drive").
    QList<QPair<QString, const Volume*>> installations;
    for (const QString& folder : windowsFolders) {
        if (folder.isEmpty())
            continue;
        const QString windows = QDir::cleanPath(folder);
        installations.append({windows, VolumeHolding(volumes, windows)});
    }
    // Compares addresses, so it matches only Volume objects of this same volumes list, which is
    // where VolumeHolding's pointers come from.
    auto holdsWindows = [&](const Volume& v) {
        for (const auto& installation : installations)
            if (installation.second == &v)
                return true;
        return false;
    };

    QList<DefaultLocationRow> rows;
    for (const Volume& v : volumes) {
        // A mount point that is not a reachable directory gets no row.
        if (!QFileInfo(v.mountPoint).isDir())
            continue;
        const bool isWindowsDrive = holdsWindows(v);
        QString classText = LoadResStringField(StringId::DefaultLocationClasses, kRootClass);
        if (isWindowsDrive)
            classText += LoadResStringField(StringId::DefaultLocationClasses, kSystemMark);
        rows.append(MakeRow(DefaultLocationKind::Root, classText, v.mountPoint, v.fileSystem,
                            isWindowsDrive ? defaults.windowsDriveRoot : defaults.root));
    }

    const QString classText =
        LoadResStringField(StringId::DefaultLocationClasses, kSystemFolderClass);
    for (const auto& [windows, drive] : installations) {
        // A Windows folder that no longer exists gets no rows.
        if (!QFileInfo(windows).isDir())
            continue;
        // A folder on no listed volume has a null drive, so its file system is asked for directly.
        const QString fileSystem = drive ? drive->fileSystem : volumes::fileSystemOf(windows);
        // Each installation yields the Windows folder first, then System32 and SysWOW64 when
        // present, so up to three rows.
        for (const QString& folder : QStringList{windows} + SystemFolders(windows)) {
            rows.append(MakeRow(DefaultLocationKind::SystemFolder, classText, folder, fileSystem,
                                defaults.systemFolder));
        }
    }
    qCDebug(lcSecurity) << "default locations:" << rows.size() << "rows, Windows folders"
                        << windowsFolders;
    return rows;
}

QList<DefaultLocationRow> ListDefaultLocations()
{
    // Lists the volumes once and passes that same list to both calls, so the volume pointers stay
    // comparable.
    const QList<Volume> all = volumes::list();
    return ListDefaultLocations(all, FindWindowsFolders(all));
}

} // namespace zal
