/*
 * Names the system time zone from the /etc/localtime link target, falling back to a given id and
 * then to a fixed text.
 */
#include "horvane/platform/time_zone_name.h"

#include <QFileInfo>
#include <QTimeZone>

namespace horvane::platform {

QString ZoneIdFromLinkTarget(const QString& target)
{
    const QString marker = QStringLiteral("zoneinfo/");
    // The last "zoneinfo/" is used, so "/usr/share/zoneinfo/posix/Europe/Paris" first gives
    // "posix/Europe/Paris" before the tree prefixes are stripped.
    const qsizetype at = target.lastIndexOf(marker);
    if (at < 0) {
        return {};
    }
    QString id = target.mid(at + marker.size());
    // The posix/ and right/ trees hold the same zones with other leap-second rules.
    for (const QString& tree : {QStringLiteral("posix/"), QStringLiteral("right/")}) {
        if (id.startsWith(tree)) {
            id = id.mid(tree.size());
        }
    }
    return id;
}

QString TimeZoneName(const QString& localtimePath, const QByteArray& fallbackId)
{
    const QFileInfo link(localtimePath);
    // A regular file copied into place, or a link outside any zoneinfo tree, falls through to the
    // fallback id.
    if (link.isSymLink()) {
        const QString id = ZoneIdFromLinkTarget(link.symLinkTarget());
        if (!id.isEmpty()) {
            return id;
        }
    }
    if (!fallbackId.isEmpty()) {
        return QString::fromUtf8(fallbackId);
    }
    return QStringLiteral("Unknown Time Zone");
}

QString SystemTimeZoneName()
{
    return TimeZoneName(QStringLiteral("/etc/localtime"), QTimeZone::systemTimeZoneId());
}

} // namespace horvane::platform
