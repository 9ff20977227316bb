/*
 * Chooses, on every call, between setting the clock directly and asking a privileged service, by
 * reading the process's effective capability set from /proc/self/status. create() wires the real
 * pieces: HasClockSettingRight, RealtimeClockSetter and TimedatedClockSetter. The constructor
 * takes them as parameters so other checks and setters can be put in.
 */
#include "horvane/platform/system_clock_setter.h"

#include "horvane/platform/timedated_clock_setter.h"

#include <QFile>

namespace horvane::platform {

namespace {
// The bit number of CAP_SYS_TIME in the capability mask.
constexpr int kCapSysTime = 25; // linux/capability.h
} // namespace

SystemClockSetter::SystemClockSetter(std::function<bool()> hasRight,
                                     std::shared_ptr<ClockSetter> direct,
                                     std::shared_ptr<ClockSetter> privileged)
    : m_hasRight(std::move(hasRight)), m_direct(std::move(direct)),
      m_privileged(std::move(privileged))
{}

ClockSetResult SystemClockSetter::setTime(qint64 unixSeconds, int milliseconds)
{
    // Asked each time: the right can be dropped while the program runs.
    ClockSetter& setter = m_hasRight() ? *m_direct : *m_privileged;
    return setter.setTime(unixSeconds, milliseconds);
}

std::shared_ptr<ClockSetter> SystemClockSetter::create()
{
    return std::make_shared<SystemClockSetter>(&HasClockSettingRight,
                                               std::make_shared<RealtimeClockSetter>(),
                                               std::make_shared<TimedatedClockSetter>());
}

quint64 EffectiveCapabilities(const QByteArray& procStatus)
{
    for (const QByteArray& line : procStatus.split('\n')) {
        if (line.startsWith("CapEff:")) {
            bool ok = false;
            // The value after the 7-character "CapEff:" prefix is hex. For example,
            // "\t0000000002000000" gives 0x2000000, which has bit 25 set. Unparsable text counts
            // as no capabilities.
            const quint64 caps = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok ? caps : 0;
        }
    }
    return 0;
}

bool HasClockSettingRight()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // An unreadable status file counts as lacking the right, so the privileged setter is used.
    if (!status.open(QIODevice::ReadOnly))
        return false;
    return (EffectiveCapabilities(status.readAll()) >> kCapSysTime) & 1U;
}

} // namespace horvane::platform
