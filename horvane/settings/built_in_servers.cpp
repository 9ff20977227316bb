/*
 * Keeps the fixed, ordered list of public time server names and the default server list page, and
 * gives out names by index or all at once.
 */
#include "horvane/settings/built_in_servers.h"

#include <array>

namespace horvane::settings {

namespace {
// The NIST servers also answer the Time protocol (TCP and UDP port 37).
constexpr std::array<const char*, kBuiltInServerCount> kServers = {
    "pool.ntp.org",    "time.google.com",   "time.cloudflare.com", "time.nist.gov",
    "tw.pool.ntp.org", "asia.pool.ntp.org", "time-a-g.nist.gov",   "time-b-g.nist.gov",
    "ptbtime1.ptb.de", "ntp.nict.jp",       "time-a-wwv.nist.gov",
};
} // namespace

QString BuiltInServer(int index)
{
    // Negative or too large indices give an empty string instead of reading past the table.
    if (index < 0 || index >= kBuiltInServerCount) {
        return {};
    }
    return QString::fromLatin1(kServers[static_cast<size_t>(index)]);
}

QStringList BuiltInServers()
{
    QStringList list;
    for (const char* name : kServers) {
        // Keeps table order, so entry 0 comes first in the list.
        list << QString::fromLatin1(name);
    }
    return list;
}

QString DefaultServerListPage()
{
    return QStringLiteral("https://www.ntppool.org/");
}

} // namespace horvane::settings
