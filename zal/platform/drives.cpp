/*
 * Picks drives from the mount table and describes them. select runs each Volume through isDrive,
 * whose checks come in priority order: NTFS and root first, then ignore and squashfs, user places,
 * system places and virtual types, hints, and finally top-level mounts of their own file system.
 * It then drops mounts that repeat a device. list feeds it the current volumes and the
 * disk-service hints. displayName and typeOf find the mount entry for a point and consult the
 * local probe or the hints.
 */
#include "zal/platform/drives.h"

#include "zal/platform/block_devices.h"
#include "zal/platform/udisks_hints.h"

#include <QSet>

namespace zal::drives {

namespace {

bool isUnder(const QString& path, const QString& place)
{
    // at(place.size()) is in range because a path that starts with place and differs from it is
    // longer. The slash test keeps "/mediax" from counting as under "/media".
    return path == place || (path.startsWith(place) && path.at(place.size()) == QLatin1Char('/'));
}

// Components of path below place ("/media/a/b" below "/media": 2); -1 when not below it.
int depthBelow(const QString& path, const QString& place)
{
    if (!isUnder(path, place))
        return -1;
    // Counts slashes in the part after place: "/media/a/b" leaves "/a/b", which is 2, and place
    // itself gives 0.
    return int(path.mid(place.size()).count(QLatin1Char('/')));
}

bool isUserPlace(const QString& mp)
{
    for (const char* place : {"/media", "/run/media", "/mnt"}) {
        const int depth = depthBelow(mp, QLatin1String(place));
        // Depth 1 or 2 covers both "/media/disk" and "/media/user/disk"; the place itself and
        // deeper mounts don't count.
        if (depth >= 1 && depth <= 2)
            return true;
    }
    return false;
}

bool isSystemPlace(const QString& mp)
{
    for (const char* place :
         {"/dev", "/sys", "/proc", "/run", "/boot", "/efi", "/snap", "/tmp", "/var"}) {
        // "/run/media" is also under "/run"; isDrive tests user places first, so mounts there
        // survive.
        if (isUnder(mp, QLatin1String(place)))
            return true;
    }
    return false;
}

bool isTopLevel(const QString& mp)
{
    // "/home" has a single slash and more than one character, while "/" is excluded by its length.
    return mp.size() > 1 && mp.count(QLatin1Char('/')) == 1;
}

const DeviceHints* hintsFor(const Volume& v, const DeviceHintMap* hints)
{
    if (!hints)
        return nullptr;
    const auto it = hints->constFind(v.source);
    return it == hints->cend() ? nullptr : &*it;
}

bool isDrive(const Volume& v, const Volume* rootVolume, const DeviceHintMap* hints)
{
    const QString& mp = v.mountPoint;
    // These come before every exclusion, so an NTFS volume is kept even inside a system place.
    if (v.fileSystem == QLatin1String("NTFS") || mp == QLatin1String("/"))
        return true;
    const DeviceHints* h = hintsFor(v, hints);
    // ignore outranks user places: an ignored device under /media is still left out.
    if ((h && h->ignore) || v.fsType == QLatin1String("squashfs"))
        return false;
    if (isUserPlace(mp))
        return true;
    if (isSystemPlace(mp) || v.fsType == QLatin1String("tmpfs") ||
        v.fsType == QLatin1String("overlay"))
        return false;
    // Hints that call a device user media keep it anywhere outside the system places.
    if (h && !h->system)
        return true;
    // root "/" means the mount shows its file system's top folder. A differing device rules out
    // folders of the root file system, and with no root volume every such mount qualifies.
    const bool ownFileSystem =
        v.root == QLatin1String("/") && (!rootVolume || rootVolume->device != v.device);
    return isTopLevel(mp) && ownFileSystem;
}

} // namespace

QList<Volume> select(const QList<Volume>& volumes, const DeviceHintMap* hints)
{
    const Volume* rootVolume = nullptr;
    // If several mounts sit on "/", the last one is taken as the root volume.
    for (const Volume& v : volumes) {
        if (v.mountPoint == QLatin1String("/"))
            rootVolume = &v;
    }
    QList<Volume> kept;
    for (const Volume& v : volumes) {
        if (isDrive(v, rootVolume, hints))
            kept.append(v);
    }
    // Of mounts showing one device, the one of the whole file system stays (the first of
    // several); bind mounts of its folders go. Devices shown only by folders keep them all.
    QHash<dev_t, qsizetype> whole;
    // whole maps each device to the index of its first kept mount with root "/".
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept[i].root == QLatin1String("/") && !whole.contains(kept[i].device))
            whole.insert(kept[i].device, i);
    }
    QList<Volume> drives;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const auto it = whole.constFind(kept[i].device);
        // With /mnt/a (root "/") and /mnt/b (root "/sub") on one device, only /mnt/a stays. A
        // device without such a mount keeps all its entries.
        if (it == whole.cend() || *it == i)
            drives.append(kept[i]);
    }
    return drives;
}

QList<Volume> list()
{
    const std::optional<DeviceHintMap> hints = udisksHints();
    // The hints pointer refers into the local optional, which lives until select returns.
    return select(volumes::list(), hints ? &*hints : nullptr);
}

QString displayName(const QString& mountPoint)
{
    const auto entry = volumes::mountEntryOf(mountPoint);
    QString label;
    // A label is looked up only when the entry found is mounted exactly at mountPoint; otherwise
    // the point is shown alone.
    if (entry && entry->mountPoint == mountPoint) {
        label = block_devices::labelOf(entry->source);
        // Without the right to read the device the disk service may still know its label.
        if (const auto hints = label.isEmpty() ? udisksHints() : std::nullopt)
            label = hints->value(entry->source).label;
    }
    if (label.isEmpty())
        return mountPoint;
    return label + QStringLiteral(" (") + mountPoint + QLatin1Char(')');
}

DriveType typeOf(const QString& mountPoint)
{
    const auto entry = volumes::mountEntryOf(mountPoint);
    if (!entry || entry->mountPoint != mountPoint)
        return DriveType::Unknown;
    std::optional<bool> removable;
    // The disk service's answer comes first, and sysfs is asked only when it has none.
    if (const auto hints = udisksHints(); hints && hints->contains(entry->source))
        removable = hints->value(entry->source).removable;
    if (!removable)
        removable = block_devices::removableOf(entry->source);
    if (!removable)
        return DriveType::Unknown;
    return *removable ? DriveType::Removable : DriveType::Fixed;
}

QString typeText(DriveType type)
{
    switch (type) {
    case DriveType::Fixed:
        return QStringLiteral("Local Disk");
    case DriveType::Removable:
        return QStringLiteral("Removable Disk");
    case DriveType::Unknown:
        break;
    }
    // Unknown, and any value outside the listed ones, reads "Volume".
    return QStringLiteral("Volume");
}

} // namespace zal::drives
