#include "horvane/platform/system_clock.h"

#include <ctime>

namespace horvane::platform {

ClockSample RealtimeClock::now() const
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ClockSample{static_cast<qint64>(ts.tv_sec), static_cast<int>(ts.tv_nsec / 1000000)};
}

} // namespace horvane::platform
