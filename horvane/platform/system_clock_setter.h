#pragma once

#include "horvane/platform/clock_setter.h"

#include <functional>
#include <memory>

namespace horvane::platform {

// Sets the clock itself when the process holds the right, else asks another setter (timedated).
class SystemClockSetter final : public ClockSetter
{
public:
    SystemClockSetter(std::function<bool()> hasRight, std::shared_ptr<ClockSetter> direct,
                      std::shared_ptr<ClockSetter> privileged);

    ClockSetResult setTime(qint64 unixSeconds, int milliseconds) override;

    // clock_settime when CAP_SYS_TIME is effective, else systemd-timedated on the system bus.
    static std::shared_ptr<ClockSetter> create();

private:
    std::function<bool()> m_hasRight;
    std::shared_ptr<ClockSetter> m_direct;
    std::shared_ptr<ClockSetter> m_privileged;
};

// Whether CAP_SYS_TIME is in the process's effective set.
bool HasClockSettingRight();

// The effective capability set from the "CapEff:" line of a /proc/<pid>/status text; 0 when absent.
quint64 EffectiveCapabilities(const QByteArray& procStatus);

} // namespace horvane::platform
