#pragma once

#include "zal/platform/volumes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace zal {

// What the system's disk service says of a block device ("/dev/sdb1").
struct DeviceHints
{
    bool ignore = false;           // not to be shown to users at all
    bool system = true;            // a system device (internal disk), as opposed to user media
    std::optional<bool> removable; // removable drive or media, when known
    QString label;                 // the file system's label, when known
};
using DeviceHintMap = QHash<QString, DeviceHints>; // by device path

enum class DriveType
{
    Unknown,   // "Volume"
    Fixed,     // "Local Disk"
    Removable, // "Removable Disk"
};

// The drives view's idea of a drive: what a Linux file manager shows as one, in mount order.
// Kept: the root file system; top-level mounts ("/home", "/data") of a file system of their own;
// mounts at most two levels below /media, /run/media and /mnt; every NTFS volume wherever it is;
// with hints, user media (not system devices) wherever they are. Left out: pseudo file systems,
// the system places (/dev, /sys, /proc, /run outside /run/media, /boot, /efi, /snap, /tmp, /var),
// tmpfs and overlay mounts outside the user places, squashfs images, devices the hints say to
// ignore, and a mount that shows a device another kept mount already shows (bind mounts).
namespace drives {

QList<Volume> select(const QList<Volume>& volumes, const DeviceHintMap* hints = nullptr);

// The drives of this system now, with hints from the disk service when it answers.
QList<Volume> list();

// "Label (mount point)", or the mount point alone when its file system has no label.
QString displayName(const QString& mountPoint);
DriveType typeOf(const QString& mountPoint);
// "Local Disk", "Removable Disk" or "Volume".
QString typeText(DriveType type);

} // namespace drives
} // namespace zal
