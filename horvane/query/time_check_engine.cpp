/*
 * Runs time queries against one host and keeps the offset they find. StartQuery resolves the host,
 * or uses a dotted IPv4 address directly, and ConnectToHost opens a CTimeSocket and starts the
 * reply timeout. A query ends in FinishGoodReply, FailQuery, OnKissOfDeath or OnReplyTimeout, each
 * of which sets the status and runs OnQueryCleanup either directly or posted. m_bQueryRunning
 * stops queries from overlapping, and m_nQuerySerial lets a posted clean-up tell that a later
 * query has begun. A periodic timer repeats the queries with its period scaled by the RATE factor,
 * and the offset reaches the system clock through the injected services.
 */
#include "horvane/query/time_check_engine.h"

#include "horvane/query/host_lookup.h"
#include "horvane/query/offset_math.h"
#include "horvane/query/query_log.h"
#include "horvane/query/query_status.h"
#include "horvane/query/query_texts.h"
#include "horvane/query/time_socket.h"
#include "horvane/settings/settings_store.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cmath>

namespace horvane::query {

namespace {
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Longest interval a QTimer takes, in whole seconds; a doubled period stops there.
constexpr unsigned kLongestTimerSeconds = 2147483;

// The pauses of the triple beep that marks a failure.
constexpr int kSecondBeepMs = 100;
// Measured from the first beep, so the third sounds 350 ms after the second.
constexpr int kThirdBeepMs = 100 + 350;
} // namespace

// Any clock, timer factory or resolver that was not supplied is replaced with the real one. The
// stored check period is clamped into the allowed range. Periodic checking starts only when a
// network was reported and the setting is on.
TimeCheckEngine::TimeCheckEngine(settings::SettingsStore& settings, TimeCheckServices services,
                                 bool networkAvailable, QObject* parent)
    : QObject(parent), m_settings(settings), m_services(std::move(services)),
      m_bNetwork(networkAvailable)
{
    if (!m_services.clock) {
        m_services.clock = std::make_shared<platform::RealtimeClock>();
    }
    if (!m_services.timers) {
        m_services.timers = std::make_shared<QtTimerFactory>();
    }
    if (!m_services.resolver) {
        m_services.resolver = std::make_shared<SystemHostResolver>();
    }
    // Both timers live as long as the engine and are only ever started and stopped.
    m_timeoutTimer = m_services.timers->createTimer();
    m_periodicTimer = m_services.timers->createTimer();
    connect(m_timeoutTimer.get(), &EngineTimer::timeout, this, &TimeCheckEngine::OnReplyTimeout);
    connect(m_periodicTimer.get(), &EngineTimer::timeout, this, &TimeCheckEngine::OnPeriodicTick);

    // Copies the stored query settings into members; the destructor writes them back.
    m_strProtocol = m_settings.protocol();
    m_strSocketType = m_settings.socketType();
    m_strHost = m_settings.host();
    m_bPeriodic = m_settings.checkTimePeriodically();
    m_nCheckPeriod = std::clamp(m_settings.checkTimePeriod(), settings::defaults::MinCheckPeriod,
                                settings::defaults::MaxCheckPeriod);
    m_bAutoCorrect = m_settings.automaticallyCorrectSystemTime();

    if (m_bNetwork && m_bPeriodic) {
        // Once the event loop runs, so the owner has connected to the first query's signals.
        QMetaObject::invokeMethod(
            this, [this] { StartPeriodicCheck(); }, Qt::QueuedConnection);
    }
}

// Aborts any look-up still in flight, then saves the current query settings.
TimeCheckEngine::~TimeCheckEngine()
{
    if (m_hLookup != -1) {
        m_services.resolver->abort(m_hLookup);
    }
    WriteQuerySettings();
}

void TimeCheckEngine::WriteQuerySettings()
{
    m_settings.setProtocol(m_strProtocol);
    m_settings.setSocketType(m_strSocketType);
    m_settings.setHost(m_strHost);
    m_settings.setCheckTimePeriodically(m_bPeriodic);
    m_settings.setCheckTimePeriod(m_nCheckPeriod);
    m_settings.setAutomaticallyCorrectSystemTime(m_bAutoCorrect);
}

bool TimeCheckEngine::IsTimeOverTcp() const
{
    // Both strings must match exactly, case included.
    return m_strProtocol == QLatin1String("Time") && m_strSocketType == QLatin1String("TCP");
}

// An empty text clears the shown message: it is still emitted but not logged.
void TimeCheckEngine::ShowMessage(const QString& text)
{
    if (!text.isEmpty()) {
        qCInfo(lcHorvaneQuery).noquote() << text;
    }
    emit messageShown(text);
}

void TimeCheckEngine::Alert(const QString& text)
{
    qCInfo(lcHorvaneQuery).noquote() << text;
    if (m_services.alert) {
        m_services.alert(text);
    }
}

// Does nothing while a query runs or when there is no network.
void TimeCheckEngine::StartQuery()
{
    if (m_bQueryRunning || !m_bNetwork) {
        return;
    }
    // The serial is raised before anything else, so a clean-up posted by the previous query now
    // sees a different serial and is dropped.
    ++m_nQuerySerial;
    ReleaseSocket(); // left from a query whose posted clean-up has not run yet
    emit queryStarted();
    m_bQueryRunning = true;
    // Emitted before the host and protocol are read below, so settings applied by a directly
    // connected handler are used by this query.
    emit applySettingsRequested();
    ShowMessage(QString());
    qCDebug(lcHorvaneQuery).noquote()
        << "query" << m_nQuerySerial << m_strProtocol << m_strSocketType << m_strHost;

    // A dotted IPv4 host skips the resolver and its status, going straight to the connect step.
    if (IsDottedIPv4(m_strHost)) {
        ConnectToHost(QHostAddress(m_strHost), false);
        return;
    }
    m_hLookup = m_services.resolver->lookup(
        m_strHost, this, [this](const QHostInfo& info) { OnHostResolved(info); });
    // -1 means the resolver did not start, so the query ends at once as failed.
    if (m_hLookup == -1) {
        ShowMessage(Text(text::kLookupRefused));
        emit queryFinished();
        m_bQueryRunning = false;
        SetStatus(STATUS_FAILED);
        return;
    }
    SetStatus(STATUS_RESOLVING);
    ShowMessage(Text(text::kLookingUp).arg(m_strHost));
}

void TimeCheckEngine::OnHostResolved(const QHostInfo& info)
{
    // Results of an aborted or replaced look-up carry a different id and are ignored.
    if (info.lookupId() != m_hLookup) {
        return; // a look-up that was cancelled
    }
    m_hLookup = -1;
    QHostAddress address;
    const QList<QHostAddress> addresses = info.addresses();
    for (const QHostAddress& candidate : addresses) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
            address = candidate;
            break;
        }
    }
    if (address.isNull() && !addresses.isEmpty()) {
        address = addresses.first();
    }
    // An empty address list reported without an error is treated as HostNotFound.
    if (info.error() != QHostInfo::NoError || address.isNull()) {
        const QHostInfo::HostInfoError error =
            info.error() != QHostInfo::NoError ? info.error() : QHostInfo::HostNotFound;
        qCDebug(lcHorvaneQuery) << "look-up failed:" << error << info.errorString();
        // The message depends on the kind of error and on whether the network looks up, using the
        // injected check when one is present.
        ShowMessage(LookupFailureMessage(
            ClassifyLookupFailure(error, info.errorString(),
                                  m_services.networkUp ? m_services.networkUp() : IsNetworkUp())));
        emit queryFinished();
        m_bQueryRunning = false;
        SetStatus(STATUS_FAILED);
        return;
    }
    ConnectToHost(address, true);
}

// looked is true when the address came from a look-up, so that the address is shown. Any previous
// socket is released before the new one is made.
void TimeCheckEngine::ConnectToHost(const QHostAddress& address, bool looked)
{
    const bool time = m_strProtocol == QLatin1String("Time");
    const quint16 port = time ? m_services.timePort : m_services.sntpPort;
    // Anything but "Time" is asked by SNTP, the default protocol.
    const QString protocol = time ? QStringLiteral("Time") : QStringLiteral("SNTP");

    ReleaseSocket();
    m_pSocket = new CTimeSocket(this, m_strSocketType, protocol);
    if (!m_pSocket->Open()) {
        ShowMessage(Text(text::kNoSocket));
        OnQueryCleanup();
        SetStatus(STATUS_FAILED);
        return;
    }
    if (looked) {
        ShowMessage(Text(text::kHostAddress).arg(address.toString()));
    }
    // Only a stream socket shows a connecting step; a datagram socket goes straight to Connect.
    if (m_pSocket->IsStream()) {
        ShowMessage(Text(text::kTcpConnecting));
        SetStatus(STATUS_CONNECTING);
    }
    // The timeout runs from here across connecting, sending and waiting.
    if (!m_timeoutTimer->start(m_services.replyTimeout.count())) {
        ShowMessage(Text(text::kNoTimeoutTimer));
    }
    // The clean-up is posted, so m_bQueryRunning stays true until it runs and any StartQuery in
    // between is refused.
    if (!m_pSocket->Connect(address, port)) {
        PostQueryCleanup();
        SetStatus(STATUS_FAILED);
        ShowMessage(Text(text::kConnectFailed));
    }
}

void TimeCheckEngine::KillReplyTimeout()
{
    m_timeoutTimer->stop();
}

// Ignored when the query has already ended; otherwise the query is finished, cleaned up at once
// and marked failed.
void TimeCheckEngine::OnReplyTimeout()
{
    KillReplyTimeout();
    if (!m_bQueryRunning) {
        return;
    }
    m_bQueryRunning = false;
    emit queryFinished();
    ShowMessage(Text(text::kNoReply));
    OnQueryCleanup();
    SetStatus(STATUS_FAILED);
}

// The status is set first and the clean-up is posted, so the query still counts as running until
// that clean-up runs.
void TimeCheckEngine::FailQuery(const QString& message)
{
    ShowMessage(message);
    SetStatus(STATUS_FAILED);
    PostQueryCleanup();
}

void TimeCheckEngine::FinishGoodReply(double offset)
{
    m_dOffset = offset;
    // N says the time was corrected: after a failed correction the query counts as failed (the
    // error window tells why).
    const bool corrected = !m_bAutoCorrect || CorrectSystemClock();
    // With automatic correction, CorrectSystemClock has already shown its own outcome and reset
    // the offset on success; otherwise the offset is kept for the user.
    if (!m_bAutoCorrect) {
        ShowMessage(Text(text::kDoneManualCorrection));
    }
    emit offsetDisplayChanged();
    emit queryFinished();
    m_bQueryRunning = false;
    SetStatus(corrected ? STATUS_OK : STATUS_FAILED);
    emit dateRefreshRequested();
    PostQueryCleanup();
}

void TimeCheckEngine::PostQueryCleanup()
{
    // A clean-up that arrives after the next query began belongs to the previous one: dropped.
    QMetaObject::invokeMethod(
        this,
        [this, serial = m_nQuerySerial] {
            // Example: query 4 posts its clean-up, then StartQuery raises the serial to 5 before
            // the event loop gets to it, so the clean-up sees 4 != 5 and does nothing.
            if (serial == m_nQuerySerial) {
                OnQueryCleanup();
            }
        },
        Qt::QueuedConnection);
}

void TimeCheckEngine::ReleaseSocket()
{
    if (m_pSocket != nullptr) {
        CTimeSocket* socket = m_pSocket;
        // The pointer is cleared first, so nothing that runs afterwards sees a socket that is
        // being deleted.
        m_pSocket = nullptr;
        socket->disconnect();
        socket->deleteLater(); // it may be the caller further up the stack
    }
}

// May run more than once for a query: each step checks or resets its own state, but queryFinished
// is emitted every time. It always returns 1.
int TimeCheckEngine::OnQueryCleanup()
{
    KillReplyTimeout();
    if (m_hLookup != -1) {
        m_services.resolver->abort(m_hLookup);
        m_hLookup = -1;
    }
    ReleaseSocket();
    emit queryFinished();
    m_bQueryRunning = false;
    return 1;
}

// Entering 8, 3 or 1 stores the partner 9, 4 or 2. Example: SetStatus(3) stores 4, whose first
// paint draws icon 3, the cyan Q. A failure also sounds the triple beep.
void TimeCheckEngine::SetStatus(int status)
{
    m_nStatus = status;
    if (status == 8) {
        m_nStatus = 9;
    } else if (status == 3) {
        m_nStatus = 4;
    } else if (status == 1) {
        m_nStatus = 2;
        Beep3();
    }
    qCDebug(lcHorvaneQuery) << "status" << m_nStatus;
    emit statusChanged(m_nStatus);
}

// Stores the value as it is: no pairing remap, no beep and no statusChanged signal.
void TimeCheckEngine::SetStatusQuietly(int status)
{
    m_nStatus = status;
}

void TimeCheckEngine::Beep3()
{
    // Without a beep service the failure makes no sound.
    if (!m_services.beep) {
        return;
    }
    m_services.beep();
    // Timers instead of sleeping, so the window keeps painting between the beeps.
    QTimer::singleShot(kSecondBeepMs, this, [this] { m_services.beep(); });
    QTimer::singleShot(kThirdBeepMs, this, [this] { m_services.beep(); });
}

// With automatic correction the new offset is applied at once; otherwise it is only kept for
// display and for GetCorrectedTime.
void TimeCheckEngine::SetOffset(double offset)
{
    m_dOffset = offset;
    if (m_bAutoCorrect) {
        CorrectSystemClock();
    }
}

// Reads the clock now and targets that reading plus the offset. On success the message gives the
// applied offset and the offset is reset to 0, since the clock itself now carries it. On failure
// the offset stays and the owner gets the error window text.
bool TimeCheckEngine::CorrectSystemClock()
{
    const platform::ClockSample sample = m_services.clock->now();
    const std::optional<ClockTarget> target = CorrectedClockTarget(sample, m_dOffset);
    platform::ClockSetResult result;
    if (!target) {
        // Before 1970 (only a malformed reply gets there): no valid time to set.
        result = {false, platform::SystemErrorText(EINVAL)};
    } else if (!m_services.clockSetter) {
        // A missing clock setter counts as a failure, reported with the ENOSYS error text.
        result = {false, platform::SystemErrorText(ENOSYS)};
    } else {
        qCDebug(lcHorvaneQuery).noquote() << QString::asprintf(
            "setting the clock to %lld.%03d (offset %.6f s)",
            static_cast<long long>(target->seconds), target->milliseconds, m_dOffset);
        result = m_services.clockSetter->setTime(target->seconds, target->milliseconds);
    }
    if (result.ok) {
        ShowMessage(CorrectionMessage(m_dOffset));
        m_dOffset = 0.0;
        emit offsetDisplayChanged();
        return true;
    }
    // automaticSyncActive selects the text that asks the user to switch off the other
    // synchronisation service.
    const QString windowText =
        Text(result.automaticSyncActive ? text::kClockAutoSyncActive : text::kClockErrorWindow)
            .arg(result.error);
    // Line breaks are replaced so the log entry stays on one line.
    qCInfo(lcHorvaneQuery).noquote() << QString(windowText).replace(u'\r', u' ');
    emit clockCorrectionFailed(windowText);
    ShowMessage(Text(text::kClockSetFailed));
    return false;
}

// The clock's whole seconds plus the offset truncated toward zero; the clock's milliseconds are
// dropped. Example: 1000 s with an offset of -2.7 gives 998.
qint64 TimeCheckEngine::GetCorrectedTime() const
{
    return CorrectedTime(m_services.clock->now().seconds, m_dOffset);
}

// Empty whenever FormatLocalTime cannot produce the text, for example before 1970.
QString TimeCheckEngine::FormatCorrectedTime(const QString& strftimeFormat) const
{
    return FormatLocalTime(GetCorrectedTime(), strftimeFormat);
}

// Takes effect at the next good reply or SetOffset; an offset already held is not applied here.
void TimeCheckEngine::SetAutoCorrect(bool on)
{
    m_bAutoCorrect = on;
    m_settings.setAutomaticallyCorrectSystemTime(on);
}

// An empty host is ignored and the previous one is kept.
void TimeCheckEngine::SetHost(const QString& host)
{
    if (host.isEmpty()) {
        return;
    }
    m_strHost = host;
    m_settings.setHost(host);
}

// Any value is stored; ConnectToHost treats everything other than "Time" as SNTP.
void TimeCheckEngine::SetProtocol(const QString& protocol)
{
    m_strProtocol = protocol;
    m_settings.setProtocol(protocol);
}

void TimeCheckEngine::SetSocketType(const QString& socketType)
{
    m_strSocketType = socketType;
    m_settings.setSocketType(socketType);
}

// The user's period times the RATE factor, computed in 64 bits and capped at the longest QTimer
// interval. Example: 3600 s with factor 1024 gives 3686400, which is capped to 2147483.
unsigned TimeCheckEngine::EffectivePeriod() const
{
    const quint64 period = static_cast<quint64>(m_nCheckPeriod) * m_nRateFactor;
    return static_cast<unsigned>(std::min<quint64>(period, kLongestTimerSeconds));
}

// Seconds become milliseconds in 64 bits; the cap in EffectivePeriod keeps the result within
// QTimer's range.
bool TimeCheckEngine::ArmPeriodicTimer(unsigned seconds)
{
    return m_periodicTimer->start(static_cast<qint64>(seconds) * 1000);
}

// Re-arms from scratch when already running, so the period restarts from now. A query follows at
// once unless the host is denied or a query is already running. When the timer cannot start,
// nothing is marked armed and false is returned.
bool TimeCheckEngine::StartPeriodicCheck()
{
    if (m_bPeriodicArmed) {
        m_periodicTimer->stop();
        m_bPeriodicArmed = false;
        m_nRunningPeriod = 0;
    }
    if (!ArmPeriodicTimer(EffectivePeriod())) {
        Alert(Text(text::kNoPeriodicTimer));
        return false;
    }
    m_bPeriodicArmed = true;
    m_bPeriodic = true;
    m_nRunningPeriod = EffectivePeriod();
    m_settings.setCheckTimePeriodically(true);
    if (IsDeniedHost(m_strHost)) {
        ShowMessage(Text(text::kPeriodicSkipsDenied).arg(m_strHost));
    } else if (!m_bQueryRunning) {
        StartQuery();
    }
    return true;
}

// Stops the timer and records the choice in settings; a query already in progress carries on.
void TimeCheckEngine::StopPeriodicCheck()
{
    if (m_bPeriodicArmed) {
        m_periodicTimer->stop();
        m_bPeriodicArmed = false;
        m_nRunningPeriod = 0;
    }
    m_bPeriodic = false;
    m_settings.setCheckTimePeriodically(false);
}

// Clamps and stores the period. A periodic step is posted when the new effective period differs
// from the running one by more than 10% of the new value. Example: running 600 s and new 300 s
// give |600 - 300| / 300 = 1.0, so a step runs now; 600 s to 620 s gives 0.032, which waits for
// the current timer.
void TimeCheckEngine::SetCheckPeriod(unsigned seconds)
{
    const unsigned wanted = seconds;
    seconds =
        std::clamp(seconds, settings::defaults::MinCheckPeriod, settings::defaults::MaxCheckPeriod);
    if (seconds != wanted) {
        qCInfo(lcHorvaneQuery) << "check period" << wanted << "s brought to" << seconds << "s";
    }
    m_nCheckPeriod = seconds;
    m_settings.setCheckTimePeriod(seconds);
    const unsigned effective = EffectivePeriod();
    if (m_bPeriodicArmed && m_nRunningPeriod > 0 && effective > 0) {
        const double change =
            std::fabs(static_cast<double>(m_nRunningPeriod) - static_cast<double>(effective)) /
            static_cast<double>(effective);
        if (change > 0.1) {
            // The next periodic step happens now: it re-arms with the new period and queries.
            QMetaObject::invokeMethod(
                this, [this] { OnPeriodicTick(); }, Qt::QueuedConnection);
        }
    }
}

// Re-arms only when the effective period has changed, then queries unless the host is denied or a
// query is still running.
void TimeCheckEngine::OnPeriodicTick()
{
    if (!m_bPeriodicArmed) {
        return; // posted before periodic checking was switched off
    }
    // Emitted before EffectivePeriod is read, so a period applied by a directly connected handler
    // counts at this step.
    emit applySettingsRequested();
    if (EffectivePeriod() != m_nRunningPeriod) {
        m_periodicTimer->stop();
        if (!ArmPeriodicTimer(EffectivePeriod())) {
            Alert(Text(text::kNoPeriodicTimer));
            emit periodicCheckFailed();
            StopPeriodicCheck();
            return;
        }
        m_nRunningPeriod = EffectivePeriod();
    }
    if (IsDeniedHost(m_strHost)) {
        // The server asked us to stop: a periodic step leaves it alone; the user may still ask.
        ShowMessage(Text(text::kPeriodicSkipsDenied).arg(m_strHost));
        return;
    }
    if (!m_bQueryRunning) {
        StartQuery();
    }
}

// DENY and RSTR add the host to the denied list, which periodic steps skip. RATE doubles the
// period factor and re-arms a running periodic timer. Each of these ends the query as failed.
void TimeCheckEngine::OnKissOfDeath(const QString& code)
{
    qCInfo(lcHorvaneQuery).noquote() << "kiss-o'-death" << code << "from" << m_strHost;
    if (code == QLatin1String("DENY") || code == QLatin1String("RSTR")) {
        if (!m_deniedHosts.contains(m_strHost)) {
            m_deniedHosts << m_strHost;
        }
        FailQuery(Text(text::kKissDenied).arg(m_strHost, code));
        return;
    }
    if (code == QLatin1String("RATE")) {
        // The factor stops doubling once the cap is reached. Example: 600 s doubles up to a factor
        // of 4096, where 2457600 is capped to 2147483 and no further doubling happens.
        if (EffectivePeriod() < kLongestTimerSeconds) {
            m_nRateFactor *= 2;
        }
        // Re-armed now, so the longer period counts from this reply instead of waiting for the old
        // timer to run out.
        if (m_bPeriodicArmed) {
            m_periodicTimer->stop();
            if (ArmPeriodicTimer(EffectivePeriod())) {
                m_nRunningPeriod = EffectivePeriod();
            } else {
                m_bPeriodicArmed = false;
                m_nRunningPeriod = 0;
                Alert(Text(text::kNoPeriodicTimer));
                emit periodicCheckFailed();
                StopPeriodicCheck();
            }
        }
        // The message shows the period after doubling and capping.
        FailQuery(Text(text::kKissRate).arg(m_strHost).arg(EffectivePeriod()));
        return;
    }
    // Any other code: the reply carries no time.
    FailQuery(Text(text::kBadData));
}

} // namespace horvane::query
