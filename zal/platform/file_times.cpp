#include "zal/platform/file_times.h"

#include <QFile>
#include <QTimeZone>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace zal {
namespace {

constexpr qint64 kNtfsTicksAtUnixEpoch = 116444736000000000LL; // 1970-01-01 in NTFS time
constexpr qint64 kTicksPerMs = 10000;

} // namespace

QDateTime fromNtfsTime(qint64 ticks)
{
    return QDateTime::fromMSecsSinceEpoch((ticks - kNtfsTicksAtUnixEpoch) / kTicksPerMs, Qt::UTC);
}

std::optional<QDateTime> creationTime(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    unsigned char raw[8];
    // ntfs-3g: the creation time NTFS stores, 64 bits little-endian.
    if (::getxattr(name.constData(), "system.ntfs_crtime", raw, sizeof raw) == sizeof raw) {
        quint64 ticks = 0;
        for (int i = 7; i >= 0; --i)
            ticks = (ticks << 8) | raw[i];
        if (ticks != 0)
            return fromNtfsTime(qint64(ticks));
    }
    struct statx sx
    {};
    // A birth time of exactly 0 is one the file system never filled in (seen on root inodes).
    if (::statx(AT_FDCWD, name.constData(), 0, STATX_BTIME, &sx) == 0 &&
        (sx.stx_mask & STATX_BTIME) && (sx.stx_btime.tv_sec != 0 || sx.stx_btime.tv_nsec != 0))
        return QDateTime::fromMSecsSinceEpoch(
            qint64(sx.stx_btime.tv_sec) * 1000 + sx.stx_btime.tv_nsec / 1000000, Qt::UTC);
    return std::nullopt;
}

} // namespace zal
