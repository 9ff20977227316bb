/*
 * Converts a 32-bit RFC 868 reply into an offset in seconds.
 */
#include "horvane/query/time_protocol.h"

#include "horvane/query/ntp_time.h"

namespace horvane::query {

std::optional<double> TimeProtocolOffset(quint32 n, qint64 nowUnix)
{
    if (n == 0) {
        return std::nullopt;
    }
    // A set top bit means the first NTP era; otherwise the value is moved past 2^32 seconds: n = 1
    // gives 4294967297.
    const qint64 eraSeconds = (n & 0x80000000u) != 0 ? qint64(n) : qint64(n) + (qint64(1) << 32);
    // This puts the server time on the same scale as nowUnix.
    const qint64 serverUnix = eraSeconds - kNtpUnixDeltaInt;
    return static_cast<double>(serverUnix - nowUnix);
}

} // namespace horvane::query
