#pragma once

#include "horvane/platform/system_clock.h"

#include <QtGlobal>

namespace horvane::query {

// Seconds from 1900-01-01 (NTP) to 1970-01-01 (Unix), as RFC 868 fixes them.
inline constexpr double kNtpUnixDelta = 2208988800.0;
inline constexpr qint64 kNtpUnixDeltaInt = 2208988800LL;
// 2^-32: one unit of an NTP timestamp's fraction field, in seconds.
extern const double kFractionScale;

// A 64-bit NTP timestamp as on the wire (after byte-order conversion).
struct NtpTimestamp
{
    quint32 seconds = 0;  // since 1900-01-01 00:00:00 UTC, modulo 2^32 (see NtpEraSeconds)
    quint32 fraction = 0; // units of 2^-32 s
    bool operator==(const NtpTimestamp&) const = default;
    bool isZero() const { return seconds == 0 && fraction == 0; }
};

// The RFC 4330 era rule: a 32-bit seconds field with its most significant bit clear counts from
// 2036-02-07 06:28:16 UTC (era 1), otherwise from 1900. Covers 1968 to 2104.
double NtpEraSeconds(quint32 seconds);
// Era seconds plus the fraction, in NTP-scale seconds.
double TimestampToSeconds(const NtpTimestamp& timestamp);

// A local clock sample on the NTP scale: ms * 0.001 + s + 2208988800.0, in that order (with
// microseconds, us * 0.000001 in place of the milliseconds).
double SampleToNtpSeconds(const platform::ClockSample& sample);
// The same sample as an NTP timestamp (the request's transmit timestamp).
NtpTimestamp SampleToTimestamp(const platform::ClockSample& sample);

quint32 ReadBigEndian32(const char* bytes);
void WriteBigEndian32(char* bytes, quint32 value);

} // namespace horvane::query
