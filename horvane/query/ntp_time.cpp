/*
 * Converts between local clock samples and NTP-scale seconds or 64-bit timestamps, and reads and
 * writes the packet's big-endian 32-bit words.
 */
#include "horvane/query/ntp_time.h"

#include <cmath>

namespace horvane::query {

const double kFractionScale = std::pow(2.0, -32.0);

double NtpEraSeconds(quint32 seconds)
{
    constexpr double kEraLength = 4294967296.0; // 2^32 s
    // Example: 0x80000000 (2147483648) stays as it is, in 1968, while 0x00000001 becomes
    // 4294967297, one second into era 1.
    return (seconds & 0x80000000u) != 0 ? static_cast<double>(seconds)
                                        : static_cast<double>(seconds) + kEraLength;
}

double TimestampToSeconds(const NtpTimestamp& timestamp)
{
    // The fraction adds just under one second at most; for example, 0x80000000 adds 0.5.
    return NtpEraSeconds(timestamp.seconds) +
           static_cast<double>(static_cast<quint64>(timestamp.fraction)) * kFractionScale;
}

double SampleToNtpSeconds(const platform::ClockSample& sample)
{
    if (sample.microseconds >= 0) {
        return sample.microseconds * 0.000001 + static_cast<double>(sample.seconds) + kNtpUnixDelta;
    }
    return sample.milliseconds * 0.001 + static_cast<double>(sample.seconds) + kNtpUnixDelta;
}

NtpTimestamp SampleToTimestamp(const platform::ClockSample& sample)
{
    NtpTimestamp timestamp;
    // Adding the delta and keeping the low 32 bits wraps dates past 2036 into era 1, matching
    // NtpEraSeconds.
    timestamp.seconds =
        static_cast<quint32>(static_cast<quint64>(sample.seconds + kNtpUnixDeltaInt));
    timestamp.fraction =
        static_cast<quint32>((static_cast<quint64>(sample.Microseconds()) << 32) / 1000000u);
    return timestamp;
}

quint32 ReadBigEndian32(const char* bytes)
{
    // Bytes are read as unsigned, so a byte of 0x80 or more does not sign-extend into the upper
    // bits.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

void WriteBigEndian32(char* bytes, quint32 value)
{
    bytes[0] = static_cast<char>(value >> 24);
    bytes[1] = static_cast<char>(value >> 16);
    bytes[2] = static_cast<char>(value >> 8);
    bytes[3] = static_cast<char>(value);
}

} // namespace horvane::query
