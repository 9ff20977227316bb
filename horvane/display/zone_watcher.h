#pragma once

#include <QObject>

class QFileSystemWatcher;
class QSocketNotifier;

// Notices changes of the system time zone: a watch on /etc/localtime (and /etc, since tools
// replace the link rather than write through it) and a timer that the kernel cancels whenever the
// clock is set. On either, the C library re-reads the zone; only a changed UTC offset or
// daylight-saving flag is reported.
class CZoneWatcher : public QObject
{
    Q_OBJECT

public:
    struct ZoneState
    {
        long utcOffset = 0; // seconds west of UTC, as the C library's timezone
        int daylight = 0;   // the zone has daylight-saving rules
        bool operator==(const ZoneState&) const = default;
    };

    explicit CZoneWatcher(QObject* parent = nullptr);
    ~CZoneWatcher() override;

    // Re-reads the zone and emits ZoneChanged() when it differs from the last one seen.
    void CheckZone();

    static ZoneState ReadZoneState();

signals:
    void ZoneChanged();

private:
    void ArmClockTimer();
    void OnClockTimer();

    ZoneState m_state;
    QFileSystemWatcher* m_pFileWatch = nullptr;
    QSocketNotifier* m_pClockNotifier = nullptr;
    int m_nTimerFd = -1;
};
