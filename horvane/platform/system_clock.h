#pragma once

#include <QtGlobal>

namespace horvane::platform {

// One reading of the system clock, as whole Unix seconds and the milliseconds within that second.
struct ClockSample
{
    qint64 seconds = 0;   // since 1970-01-01 00:00:00 UTC
    int milliseconds = 0; // 0..999, truncated
    // 0..999999 within the second when the clock gives them (its milliseconds are then these
    // truncated); -1 when only milliseconds are known.
    int microseconds = -1;

    int Microseconds() const { return microseconds >= 0 ? microseconds : milliseconds * 1000; }
};

// A kernel time stamp on CLOCK_REALTIME (a datagram's receive time, say) as a sample.
ClockSample SampleFromTimespec(qint64 seconds, long nanoseconds);

// Reads the system clock; the engine takes every local time sample through it so tests can pin it.
class SystemClock
{
public:
    virtual ~SystemClock() = default;
    virtual ClockSample now() const = 0;
    // True when this is CLOCK_REALTIME itself, so that the kernel's time stamps of received
    // datagrams are on the same scale as now().
    virtual bool IsKernelRealtime() const { return false; }
};

// CLOCK_REALTIME through clock_gettime.
class RealtimeClock final : public SystemClock
{
public:
    ClockSample now() const override;
    bool IsKernelRealtime() const override { return true; }
};

} // namespace horvane::platform
