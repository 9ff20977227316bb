#pragma once

#include <QtGlobal>

namespace horvane::platform {

// One reading of the system clock, as whole Unix seconds and the milliseconds within that second.
struct ClockSample
{
    qint64 seconds = 0;   // since 1970-01-01 00:00:00 UTC
    int milliseconds = 0; // 0..999, truncated
};

// Reads the system clock; the engine takes every local time sample through it so tests can pin it.
class SystemClock
{
public:
    virtual ~SystemClock() = default;
    virtual ClockSample now() const = 0;
};

// CLOCK_REALTIME through clock_gettime.
class RealtimeClock final : public SystemClock
{
public:
    ClockSample now() const override;
};

} // namespace horvane::platform
