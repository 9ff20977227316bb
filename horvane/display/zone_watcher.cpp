/*
 * Turns two kernel signals into one zone check. The signals are a file-system watch on /etc and
 * /etc/localtime, and a CLOCK_REALTIME timerfd armed so the kernel cancels it whenever the clock
 * is set. Both lead to CheckZone(), which makes the C library re-read the zone through tzset(). It
 * compares the offset and daylight flag with m_state, seeded at construction, and emits
 * ZoneChanged() only when they differ. The timerfd must be re-armed after each cancellation before
 * the next clock change can be seen.
 */
#include "horvane/display/zone_watcher.h"

#include "horvane/display/display_log.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
const QString kLocaltime = QStringLiteral("/etc/localtime");
const QString kEtc = QStringLiteral("/etc");
} // namespace

CZoneWatcher::CZoneWatcher(QObject* parent) : QObject(parent), m_state(ReadZoneState())
{
    m_pFileWatch = new QFileSystemWatcher(this);
    m_pFileWatch->addPath(kEtc);
    m_pFileWatch->addPath(kLocaltime);
    connect(m_pFileWatch, &QFileSystemWatcher::fileChanged, this, &CZoneWatcher::CheckZone);
    connect(m_pFileWatch, &QFileSystemWatcher::directoryChanged, this, &CZoneWatcher::CheckZone);

    // Without a timerfd the watcher runs from the file watch alone; m_nTimerFd stays negative and
    // no notifier is made.
    m_nTimerFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_nTimerFd < 0) {
        qCDebug(lcHorvaneDisplay) << "No clock-change timer:" << strerror(errno);
        return;
    }
    ArmClockTimer();
    m_pClockNotifier = new QSocketNotifier(m_nTimerFd, QSocketNotifier::Read, this);
    connect(m_pClockNotifier, &QSocketNotifier::activated, this, &CZoneWatcher::OnClockTimer);
}

CZoneWatcher::~CZoneWatcher()
{
    // The notifier goes before its descriptor is closed, so it never watches a closed fd.
    delete m_pClockNotifier;
    if (m_nTimerFd >= 0)
        close(m_nTimerFd);
}

CZoneWatcher::ZoneState CZoneWatcher::ReadZoneState()
{
    tzset();
    return {::timezone, ::daylight};
}

void CZoneWatcher::CheckZone()
{
    // A replaced link drops out of the watch list; put it back.
    if (!m_pFileWatch->files().contains(kLocaltime))
        m_pFileWatch->addPath(kLocaltime);
    const ZoneState now = ReadZoneState();
    if (now == m_state)
        return;
    qCDebug(lcHorvaneDisplay) << "Time zone changed: UTC offset" << -now.utcOffset << "s, daylight"
                              << now.daylight;
    m_state = now;
    emit ZoneChanged();
}

void CZoneWatcher::ArmClockTimer()
{
    // Far in the future (2100): the timer only serves to be cancelled when the clock is set.
    itimerspec far{};
    far.it_value.tv_sec = 4102444800;
    timerfd_settime(m_nTimerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
}

void CZoneWatcher::OnClockTimer()
{
    std::uint64_t expirations = 0;
    const ssize_t n = read(m_nTimerFd, &expirations, sizeof expirations);
    // Only ECANCELED means the clock was set; any other read result is ignored and the timer is
    // left as it is.
    if (n < 0 && errno == ECANCELED) {
        ArmClockTimer();
        CheckZone();
    }
}
