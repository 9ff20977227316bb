/*
 * Builds the 48-byte SNTP request and reads, checks and evaluates the reply. BuildSntpRequest
 * stamps the send time into the request. ParseSntpReply pulls the header fields out of a datagram.
 * CheckSntpReply matches the echoed originate timestamp against that send time and applies the
 * sanity rules. SntpOffset and CheckedSntpOffset turn the exchange's four times into the clock
 * offset, while KissCode and SntpCheckName give text for the failure cases.
 */
#include "horvane/query/sntp_message.h"

#include <cmath>

namespace horvane::query {

QByteArray BuildSntpRequest(const NtpTimestamp& transmit)
{
    // Zero-filled, so every byte except the first and the transmit timestamp stays zero.
    QByteArray request(kSntpMessageSize, '\0');
    request[0] = static_cast<char>(kSntpRequestFirstByte);
    WriteBigEndian32(request.data() + 40, transmit.seconds);
    WriteBigEndian32(request.data() + 44, transmit.fraction);
    return request;
}

std::optional<SntpReply> ParseSntpReply(QByteArrayView datagram)
{
    // Longer datagrams are accepted; bytes past the 48th are not read.
    if (datagram.size() < kSntpMessageSize) {
        return std::nullopt;
    }
    const char* d = datagram.data();
    const auto first = static_cast<unsigned char>(d[0]);
    SntpReply reply;
    // Example: a first byte of 0x24 gives leap 0, version 4 and mode 4; the request's 0x0B reads
    // back as leap 0, version 1, mode 3.
    reply.leap = first >> 6;
    reply.version = (first >> 3) & 0x07;
    reply.mode = first & 0x07;
    reply.stratum = static_cast<unsigned char>(d[1]);
    reply.referenceId = ReadBigEndian32(d + 12);
    reply.originate = {ReadBigEndian32(d + 24), ReadBigEndian32(d + 28)};
    reply.receive = {ReadBigEndian32(d + 32), ReadBigEndian32(d + 36)};
    reply.transmit = {ReadBigEndian32(d + 40), ReadBigEndian32(d + 44)};
    return reply;
}

SntpCheck CheckSntpReply(const SntpReply& reply, const NtpTimestamp& sentTransmit)
{
    // The originate check comes first, so a reply to some other request is rejected before any of
    // its other fields is judged.
    if (reply.originate != sentTransmit) {
        return SntpCheck::WrongOriginate;
    }
    if (reply.mode != 4) {
        return SntpCheck::NotServer;
    }
    if (reply.stratum == 0) {
        return SntpCheck::KissOfDeath;
    }
    if (reply.leap == 3) {
        return SntpCheck::Unsynchronised;
    }
    if (reply.stratum > 15) {
        return SntpCheck::BadStratum;
    }
    // Without a transmit timestamp the reply has no T3 to compute an offset with.
    if (reply.transmit.isZero()) {
        return SntpCheck::ZeroTransmit;
    }
    return SntpCheck::Ok;
}

QString KissCode(const SntpReply& reply)
{
    // WriteBigEndian32 restores the wire byte order, so the letters come out in the order the
    // server sent them.
    char code[4];
    WriteBigEndian32(code, reply.referenceId);
    QString text = QString::fromLatin1(code, 4);
    // The result is empty when all four bytes are NULs or spaces.
    while (!text.isEmpty() && (text.back() == u'\0' || text.back() == u' ')) {
        text.chop(1);
    }
    return text;
}

const char* SntpCheckName(SntpCheck check)
{
    switch (check) {
    case SntpCheck::Ok:
        return "ok";
    case SntpCheck::WrongOriginate:
        return "originate timestamp is not our request's";
    case SntpCheck::NotServer:
        return "mode is not server";
    case SntpCheck::Unsynchronised:
        return "server clock unsynchronised";
    case SntpCheck::KissOfDeath:
        return "kiss-o'-death (stratum 0)";
    case SntpCheck::BadStratum:
        return "stratum above 15";
    case SntpCheck::ZeroTransmit:
        return "transmit timestamp is zero";
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return "?";
}

double SntpOffset(const SntpTimes& times)
{
    // Example: T1 = 100.0, T2 = 105.2, T3 = 105.3 and T4 = 100.5 give (5.2 + 4.8) * 0.5 = 5.0, so
    // the local clock is 5 s behind the server.
    return ((times.t2 - times.t1) + (times.t3 - times.t4)) * 0.5;
}

std::optional<double> CheckedSntpOffset(const SntpTimes& times)
{
    const double offset = SntpOffset(times);
    // T4 + offset is the server's present time on the NTP scale; trunc drops the fraction before
    // the whole-second test.
    const double present = std::trunc(times.t4 + offset);
    if (!std::isfinite(present)) {
        return std::nullopt;
    }
    // Casting through the 64-bit types keeps the low 32 bits, the NTP seconds field. For example,
    // a present time of exactly 2^32 s wraps to 0 and is rejected.
    const auto n = static_cast<quint32>(static_cast<quint64>(static_cast<qint64>(present)));
    if (n == 0) {
        return std::nullopt;
    }
    return offset;
}

} // namespace horvane::query
