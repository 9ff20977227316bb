#pragma once

#include "horvane/query/ntp_time.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace horvane::query {

inline constexpr int kSntpMessageSize = 48;
inline constexpr unsigned char kSntpRequestFirstByte = 0x0B; // leap 0, version 1, mode 3 (client)

// The 48-byte request: first byte 0x0B, transmit timestamp (bytes 40-47) = the send time, which
// the server echoes as the reply's originate timestamp; everything else zero.
QByteArray BuildSntpRequest(const NtpTimestamp& transmit);

// The fields of a reply that the client reads.
struct SntpReply
{
    int leap = 0;            // byte 0, bits 7-6; 3 = clock unsynchronised
    int version = 0;         // byte 0, bits 5-3
    int mode = 0;            // byte 0, bits 2-0; 4 = server
    int stratum = 0;         // byte 1; 0 = kiss-o'-death, 1..15 valid
    quint32 referenceId = 0; // bytes 12-15; with stratum 0 the four ASCII letters of the kiss code
    NtpTimestamp originate;  // bytes 24-31: the request's transmit timestamp, echoed
    NtpTimestamp receive;    // bytes 32-39: T2, when the server got the request
    NtpTimestamp transmit;   // bytes 40-47: T3, when the server sent the reply
};

// Nothing when fewer than 48 bytes arrived.
std::optional<SntpReply> ParseSntpReply(QByteArrayView datagram);

enum class SntpCheck
{
    Ok,
    WrongOriginate, // not the answer to our request
    NotServer,      // mode other than 4
    Unsynchronised, // leap indicator 3
    KissOfDeath,    // stratum 0
    BadStratum,     // stratum above 15
    ZeroTransmit,
};
// RFC 4330 section 5 checks of a reply to the request sent with sentTransmit; any version. A kiss
// (stratum 0) is told before the leap indicator, which servers set to 3 in a kiss.
SntpCheck CheckSntpReply(const SntpReply& reply, const NtpTimestamp& sentTransmit);
// The kiss code of a stratum-0 reply ("DENY", "RSTR", "RATE", ...): the reference identifier's
// four bytes as ASCII, trailing NULs and spaces removed.
QString KissCode(const SntpReply& reply);
const char* SntpCheckName(SntpCheck check);

// The four times of one exchange, NTP-scale seconds.
struct SntpTimes
{
    double t1 = 0; // local, request sent
    double t2 = 0; // server, request received
    double t3 = 0; // server, reply sent
    double t4 = 0; // local, reply received
};

// ((T2 - T1) + (T3 - T4)) * 0.5: server time minus local time.
double SntpOffset(const SntpTimes& times);
// The offset when the server's present time (T4 + offset, whole seconds modulo 2^32) is not
// zero; nothing (bad data) otherwise.
std::optional<double> CheckedSntpOffset(const SntpTimes& times);

} // namespace horvane::query
