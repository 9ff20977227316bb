/*
 * Reads CLOCK_REALTIME and splits a kernel seconds/nanoseconds pair into a ClockSample.
 */
#include "horvane/platform/system_clock.h"

#include <ctime>

namespace horvane::platform {

ClockSample RealtimeClock::now() const
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return SampleFromTimespec(static_cast<qint64>(ts.tv_sec), ts.tv_nsec);
}

ClockSample SampleFromTimespec(qint64 seconds, long nanoseconds)
{
    // Both fields truncate: 123456789 ns gives 123456 µs and 123 ms.
    const int micro = static_cast<int>(nanoseconds / 1000);
    return ClockSample{seconds, micro / 1000, micro};
}

} // namespace horvane::platform
