/*
 * Sends timedated's SetTime method call, either on the system bus or on a private connection to a
 * given address. It blocks, with the GUI still served, until the reply arrives or the timeout runs
 * out. The reply becomes a ClockSetResult: success, or the error message (else the error name).
 * automaticSyncActive is set when the error is the one timedated sends while NTP synchronisation
 * is on.
 */
#include "horvane/platform/timedated_clock_setter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUuid>
#include <cerrno>

namespace horvane::platform {

namespace {
constexpr char kService[] = "org.freedesktop.timedate1";
constexpr char kPath[] = "/org/freedesktop/timedate1";
constexpr char kInterface[] = "org.freedesktop.timedate1";
} // namespace

TimedatedClockSetter::TimedatedClockSetter(QString busAddress, std::chrono::milliseconds timeout)
    : m_busAddress(std::move(busAddress)), m_timeout(timeout)
{
    if (!m_busAddress.isEmpty()) {
        // A unique connection name per instance keeps two setters on one address from sharing, and
        // so disconnecting, the same connection.
        m_connectionName = QStringLiteral("horvane-timedated-") + QUuid::createUuid().toString();
        QDBusConnection::connectToBus(m_busAddress, m_connectionName);
    }
}

TimedatedClockSetter::~TimedatedClockSetter()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

ClockSetResult TimedatedClockSetter::setTime(qint64 unixSeconds, int milliseconds)
{
    if (milliseconds < 0 || milliseconds > 999)
        return ClockSetResult{false, SystemErrorText(EINVAL)};
    // The password dialog keeps the call open while events run; a second correction meanwhile
    // would ask twice.
    if (m_busy)
        return ClockSetResult{false, SystemErrorText(EBUSY)};

    QDBusConnection bus = m_connectionName.isEmpty() ? QDBusConnection::systemBus()
                                                     : QDBusConnection(m_connectionName);
    // When the bus gives no error text, ECONNREFUSED's system text is used so the error is never
    // empty.
    if (!bus.isConnected())
        return ClockSetResult{false, bus.lastError().message().isEmpty()
                                         ? SystemErrorText(ECONNREFUSED)
                                         : bus.lastError().message()};

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("SetTime"));
    call.setInteractiveAuthorizationAllowed(true);
    // Example: 1700000000 s and 250 ms give 1700000000250000 µs.
    const qint64 usecUtc = unixSeconds * 1000000 + qint64(milliseconds) * 1000;
    // usec_utc (microseconds since 1970, UTC), relative, interactive
    call << usecUtc << false << true;

    // m_busy brackets the call, so a re-entrant setTime from the event loop during the wait gets
    // EBUSY.
    m_busy = true;
    const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, int(m_timeout.count()));
    m_busy = false;

    // Judged by type only: an error reply or a timeout both take the failure path below.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return ClockSetResult{true, {}};
    ClockSetResult result{false, reply.errorMessage()};
    if (result.error.isEmpty())
        result.error = reply.errorName();
    result.automaticSyncActive = reply.errorName() == QLatin1String(kAutomaticTimeSyncEnabled);
    return result;
}

} // namespace horvane::platform
