#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace zal {

// One line of /proc/self/mountinfo.
struct MountEntry
{
    int mountId = 0;
    int parentId = 0;
    dev_t device = 0;   // field 3 (major:minor): st_dev of the files on this mount
    QString root;       // field 4: the path inside the file system that is mounted
    QString mountPoint; // field 5, unescaped (\040 -> space ...)
    QString fsType;     // after the " - " separator: "ext4", "fuseblk", "ntfs3" ...
    QString source;     // the device or source ("/dev/sda1", "/tmp/x.img")
    QString superOptions;
};

// A mounted file system as the drives view shows it.
struct Volume
{
    QString mountPoint;
    QString fileSystem; // "NTFS" for ntfs3 and ntfs-3g, else the kernel's type name
    QString fsType;     // the kernel's type name as mountinfo gives it
    QString source;
    dev_t device = 0; // st_dev of the files on it
    QString root;     // the folder of the file system mounted here ("/" for the whole of it)
};

namespace volumes {

// Parses mountinfo text; malformed lines are skipped. Lines keep their order (mount order).
QList<MountEntry> parseMountInfo(QByteArrayView text);
// Unescapes the octal escapes (\040 space, \011 tab, \012 newline, \134 backslash) of a field.
QString unescapeMountField(QByteArrayView field);
// proc, sysfs, cgroup, devpts, mqueue, debugfs, tracefs ... : not shown as volumes.
bool isPseudoFileSystem(const QString& fsType);

// Volumes of this process in mount order, pseudo file systems left out; of several mounts on one
// mount point only the last (the visible one) is kept, in its own place in the order.
QList<Volume> list();
// The same from given entries; ntfsProbe decides for fuse/fuseblk mounts whether they are NTFS.
QList<Volume> fromEntries(const QList<MountEntry>& entries,
                          bool (*ntfsProbe)(const QString& mountPoint) = nullptr);

// A number that changes whenever the mount table changed (a mount or unmount); cheap to ask.
quint64 mountTableGeneration();

// The mount point of the volume that holds path (an absolute path; it need not exist: the
// nearest existing ancestor decides). Empty when path is not absolute.
QString mountPointOf(const QString& path);
// The entry of the (visible) mount that holds path; nothing when path is not absolute.
std::optional<MountEntry> mountEntryOf(const QString& path);
// The entry of a visible mount of the file system whose files report st_dev == device; nothing
// when no mount of this table has that device (e.g. btrfs subvolumes, overlay files): callers
// then go by path. All mounts of one device share one file system, so its type and NTFS answer
// hold for every path that stat()s to that device.
std::optional<MountEntry> mountEntryOfDevice(dev_t device);
// "NTFS" for ntfs3 and for a fuse mount that answers system.ntfs_acl, else the kernel type.
QString fileSystemOf(const MountEntry& entry);
// True when path is the mount point of a volume ("is a drive root").
bool isMountPoint(const QString& path);
// File-system name of the volume holding path ("NTFS", "ext4" ...); empty when unknown.
QString fileSystemOf(const QString& path);
bool isNtfs(const QString& path);

// True when the directory answers the ntfs-3g attribute system.ntfs_acl.
bool answersNtfsAcl(const QString& mountPoint);

} // namespace volumes
} // namespace zal
