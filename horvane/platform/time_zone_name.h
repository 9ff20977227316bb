#pragma once

#include <QString>

namespace horvane::platform {

// The system time zone's name, as the settings dialog shows it: the zone id that /etc/localtime
// links to ("Asia/Taipei"), else the time-zone database name the system reports, else
// "Unknown Time Zone".
QString SystemTimeZoneName();

// The zone id in a link target such as "/usr/share/zoneinfo/Asia/Taipei" or
// "../usr/share/zoneinfo/posix/Europe/Paris"; empty when it names no zone.
QString ZoneIdFromLinkTarget(const QString& target);

// SystemTimeZoneName() with another link (tests) and a fallback for when it gives nothing.
QString TimeZoneName(const QString& localtimePath, const QByteArray& fallbackId);

} // namespace horvane::platform
