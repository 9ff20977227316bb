/*
 * Sets CLOCK_REALTIME directly and turns errno values into the user's text for ClockSetResult.
 */
#include "horvane/platform/clock_setter.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace horvane::platform {

ClockSetResult RealtimeClockSetter::setTime(qint64 unixSeconds, int milliseconds)
{
    // Checked before the call: 1000 ms would make tv_nsec reach 1e9, which clock_settime rejects;
    // this answers with the same EINVAL text.
    if (milliseconds < 0 || milliseconds > 999) {
        return ClockSetResult{false, SystemErrorText(EINVAL)};
    }
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(unixSeconds);
    ts.tv_nsec = static_cast<long>(milliseconds) * 1000000L;
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
        return ClockSetResult{false, SystemErrorText(errno)};
    }
    return ClockSetResult{true, {}};
}

QString SystemErrorText(int errnum)
{
    char buffer[256] = {};
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(errnum, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

} // namespace horvane::platform
