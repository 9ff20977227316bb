#pragma once

#include "horvane/query/time_check_services.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QHostAddress;
class QHostInfo;

namespace horvane::settings {
class SettingsStore;
}

namespace horvane::query {

class CTimeSocket;
struct SntpTimes;

// The query engine behind the status column: one query at a time (look-up, socket, request,
// reply, offset), the offset itself, clock correction and periodic checking. No widgets: what a
// window shows or does in answer comes out as signals.
class TimeCheckEngine : public QObject
{
    Q_OBJECT
public:
    // Reads the six query settings. With networkAvailable and CheckTimePeriodically set, periodic
    // checking (and so the first query) starts once the event loop runs, after the caller has
    // connected its signals.
    TimeCheckEngine(settings::SettingsStore& settings, TimeCheckServices services,
                    bool networkAvailable, QObject* parent = nullptr);
    ~TimeCheckEngine() override; // writes the six query settings back

    // Query.
    void StartQuery();          // nothing while a query runs or without network
    int OnQueryCleanup();       // aborts the running query (look-up, timeout, socket); returns 1
    void SetStatus(int status); // 1 beeps three times; see QueryStatus
    int GetStatus() const { return m_nStatus; }
    void SetStatusQuietly(int status); // the blink switch of a paint: no beep

    // Offset, server time minus local time in seconds.
    double GetOffset() const { return m_dOffset; }
    void SetOffset(double offset);   // with automatic correction also sets the clock
    bool CorrectSystemClock();       // false when the clock could not be set
    qint64 GetCorrectedTime() const; // Unix seconds
    QString
    FormatCorrectedTime(const QString& strftimeFormat) const; // local time; empty on failure

    // Settings that the settings dialog changes; each is written at once.
    void SetAutoCorrect(bool on);
    void SetHost(const QString& host);             // an empty host is ignored
    void SetProtocol(const QString& protocol);     // "SNTP" or "Time"
    void SetSocketType(const QString& socketType); // "UDP" or "TCP"
    bool StartPeriodicCheck();
    void StopPeriodicCheck();
    // Periods outside the offered 20 s to 10 days are brought inside (RFC 4330 forbids polling
    // a server more often than every 15 s).
    void SetCheckPeriod(unsigned seconds);

    bool IsAutoCorrect() const { return m_bAutoCorrect; }
    bool IsPeriodic() const { return m_bPeriodic; }
    bool IsQueryRunning() const { return m_bQueryRunning; }
    bool IsNetworkAvailable() const { return m_bNetwork; }
    unsigned GetCheckPeriod() const { return m_nCheckPeriod; }
    unsigned GetRunningPeriod() const { return m_nRunningPeriod; } // 0 while no periodic timer
    // The period the timer runs with: the chosen one, doubled for each "RATE" kiss of this run.
    unsigned EffectivePeriod() const;
    // Hosts that answered "DENY" or "RSTR" in this run; periodic checking leaves them alone.
    bool IsDeniedHost(const QString& host) const { return m_deniedHosts.contains(host); }
    QString GetHost() const { return m_strHost; }
    QString GetProtocol() const { return m_strProtocol; }
    QString GetSocketType() const { return m_strSocketType; }
    bool IsTimeOverTcp() const;
    // The clock the engine reads (the settings dialog shows the system time from it).
    const platform::SystemClock& Clock() const { return *m_services.clock; }

signals:
    void messageShown(const QString& text); // empty text: clear the log
    void queryStarted();
    void queryFinished();
    void dateRefreshRequested();   // after a good reply
    void applySettingsRequested(); // settings dialog: push what it shows, now (direct connection)
    void offsetDisplayChanged();
    void periodicCheckFailed(); // a re-arm of the periodic timer failed; checking is off
    void statusChanged(int status);
    void clockCorrectionFailed(const QString& errorWindowText);

private:
    friend class CTimeSocket;

    void ShowMessage(const QString& text);
    void Alert(const QString& text); // a notice with an OK button
    void OnHostResolved(const QHostInfo& info);
    void ConnectToHost(const QHostAddress& address, bool looked);
    void ReleaseSocket();
    void OnReplyTimeout();
    void OnPeriodicTick();
    void PostQueryCleanup();
    void KillReplyTimeout();
    void FinishGoodReply(double offset);
    void FailQuery(const QString& message); // message, status F, posted clean-up
    // RFC 4330 section 8: a server's kiss-o'-death with its four-letter code.
    void OnKissOfDeath(const QString& code);
    bool ArmPeriodicTimer(unsigned seconds);
    void Beep3();
    void WriteQuerySettings();

    settings::SettingsStore& m_settings;
    TimeCheckServices m_services;
    std::unique_ptr<EngineTimer> m_timeoutTimer;
    std::unique_ptr<EngineTimer> m_periodicTimer;
    CTimeSocket* m_pSocket = nullptr; // child; deleted later by the clean-up
    bool m_bPeriodicArmed = false;    // the periodic timer runs
    int m_hLookup = -1;               // QHostInfo look-up id, -1 when none
    quint64 m_nQuerySerial = 0;       // tells a posted clean-up which query it belongs to
    bool m_bNetwork = true;
    bool m_bAutoCorrect = true;
    bool m_bPeriodic = true;
    bool m_bQueryRunning = false;
    unsigned m_nCheckPeriod = 3600; // seconds
    unsigned m_nRunningPeriod = 0;  // seconds the periodic timer was armed with
    double m_dOffset = 0.0;
    QString m_strHost;
    QString m_strProtocol;
    QString m_strSocketType;
    int m_nStatus = 10;
    unsigned m_nRateFactor = 1; // doubles with each "RATE" kiss
    QStringList m_deniedHosts;
};

} // namespace horvane::query
