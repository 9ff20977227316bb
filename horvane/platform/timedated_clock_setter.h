#pragma once

#include "horvane/platform/clock_setter.h"

#include <QString>
#include <chrono>

namespace horvane::platform {

// Sets the clock through systemd-timedated on the system bus, so that polkit asks the user for the
// password instead of the program needing CAP_SYS_TIME.
class TimedatedClockSetter final : public ClockSetter
{
public:
    // busAddress empty: the system bus (DBUS_SYSTEM_BUS_ADDRESS or the standard socket).
    explicit TimedatedClockSetter(QString busAddress = {},
                                  std::chrono::milliseconds timeout = std::chrono::minutes(2));
    ~TimedatedClockSetter() override;

    ClockSetResult setTime(qint64 unixSeconds, int milliseconds) override;

private:
    QString m_busAddress;
    QString m_connectionName;
    std::chrono::milliseconds m_timeout;
    bool m_busy = false;
};

// The D-Bus error timedated answers when NTP synchronisation is on.
inline constexpr char kAutomaticTimeSyncEnabled[] =
    "org.freedesktop.timedate1.AutomaticTimeSyncEnabled";

} // namespace horvane::platform
