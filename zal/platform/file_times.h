#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace zal {

// When the file system says the object was created: NTFS's own creation time through ntfs-3g's
// "system.ntfs_crtime" attribute, else the kernel's birth time (statx). Nothing when the file
// system keeps none (or the path can't be read). Symbolic links are followed.
std::optional<QDateTime> creationTime(const QString& path);

// An NTFS time (100-nanosecond intervals since 1601-01-01 UTC) as a UTC date and time.
QDateTime fromNtfsTime(qint64 ticks);

} // namespace zal
