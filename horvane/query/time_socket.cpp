/*
 * Carries out the network half of one query for the engine, as its friend, reporting to the
 * engine's private methods. Open makes the socket, Connect fixes the peer, and Qt notifications
 * then drive OnConnect, OnSend, OnReceive and OnClose in turn. SNTP and Time over UDP use a
 * datagram socket, and Time over TCP uses a stream socket. The flags m_bSent and m_bReplyHandled
 * make repeated notifications do nothing. A reply handler takes T4, reads the bytes and ends in
 * exactly one of the engine's FinishGoodReply, FailQuery or OnKissOfDeath.
 */
#include "horvane/query/time_socket.h"

#include "horvane/query/query_log.h"
#include "horvane/query/query_status.h"
#include "horvane/query/query_texts.h"
#include "horvane/query/receive_stamp.h"
#include "horvane/query/time_check_engine.h"
#include "horvane/query/time_protocol.h"

#include <QTcpSocket>
#include <QUdpSocket>

namespace horvane::query {

namespace {
// Largest datagram read in one go; longer ones are truncated and judged by their first bytes.
constexpr qint64 kMaxDatagram = 512;

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

// The engine is both the QObject parent and m_pOwner, so this object is deleted with the engine at
// the latest.
CTimeSocket::CTimeSocket(TimeCheckEngine* owner, const QString& socketType, const QString& protocol)
    : QObject(owner), m_pOwner(owner), m_strSocketType(socketType), m_strProtocol(protocol)
{}

CTimeSocket::~CTimeSocket()
{
    if (m_socket) {
        // Disconnecting first keeps any signals the abort raises from reaching this object's
        // handlers during destruction.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool CTimeSocket::IsStream() const
{
    // SNTP never streams: with socket type "TCP" it still gets a datagram socket.
    return m_strProtocol == QLatin1String("Time") && m_strSocketType == QLatin1String("TCP");
}

bool CTimeSocket::Open()
{
    if (IsStream()) {
        // The socket has no QObject parent; m_socket alone owns it.
        auto* tcp = new QTcpSocket;
        m_socket.reset(tcp);
        connect(tcp, &QAbstractSocket::connected, this, [this] {
            // Set before OnConnect, so a later error on the open connection is not taken for a
            // failed connect.
            m_bConnected = true;
            OnConnect(0);
        });
        connect(tcp, &QAbstractSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError error) {
                    if (!m_bConnected) {
                        // An error before the connection stands for a failed connect.
                        OnConnect(static_cast<int>(error) + 1);
                    }
                });
        connect(tcp, &QAbstractSocket::disconnected, this, &CTimeSocket::OnClose);
    } else {
        auto* udp = new QUdpSocket;
        m_socket.reset(udp);
        // The dual-stack bind comes first and the IPv4-only bind is the fallback; port 0 lets the
        // system choose the local port.
        if (!udp->bind(QHostAddress::Any, 0) && !udp->bind(QHostAddress::AnyIPv4, 0)) {
            qCDebug(lcHorvaneQuery) << "datagram socket not made:" << udp->errorString();
            return false;
        }
        // The reply's arrival time from the kernel, when the engine's clock is the kernel's.
        m_bKernelStamps = m_pOwner->m_services.clock->IsKernelRealtime() &&
                          EnableReceiveStamps(udp->socketDescriptor());
    }
    connect(m_socket.get(), &QIODevice::readyRead, this, &CTimeSocket::OnReceive);
    return true;
}

bool CTimeSocket::Connect(const QHostAddress& address, quint16 port)
{
    qCDebug(lcHorvaneQuery).noquote()
        << "connect" << m_strProtocol << m_strSocketType << address.toString() << "port" << port;
    // For the datagram case, the state check below expects the socket to reach ConnectedState
    // within this call.
    m_socket->connectToHost(address, port);
    if (IsStream()) {
        return true;
    }
    // A datagram socket only fixes its peer; the kernel then drops datagrams from anyone else.
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        qCDebug(lcHorvaneQuery) << "datagram connect failed:" << m_socket->errorString();
        return false;
    }
    m_bConnected = true;
    // A datagram query has no connect step, so the request goes out straight away.
    OnSend();
    return true;
}

void CTimeSocket::OnConnect(int error)
{
    if (error != 0) {
        qCDebug(lcHorvaneQuery) << "TCP connect failed:" << m_socket->errorString();
        m_pOwner->ShowMessage(Text(text::kTcpConnectFailed));
        m_pOwner->SetStatus(STATUS_FAILED);
        m_pOwner->PostQueryCleanup();
        return;
    }
    m_pOwner->ShowMessage(Text(text::kTcpConnected));
    OnSend();
}

void CTimeSocket::OnSend()
{
    if (m_bSent) {
        return;
    }
    m_pOwner->SetStatus(STATUS_SENT);
    if (m_strProtocol == QLatin1String("Time")) {
        if (!IsStream()) {
            // Over TCP nothing is written: the Time server answers the connection itself.
            m_socket->write(QByteArray()); // an empty datagram asks for the time
        }
    } else {
        // T1 as close to the send as the request allows.
        const platform::ClockSample sample = m_pOwner->m_services.clock->now();
        // Kept so CheckSntpReply can match it against the reply's originate field.
        m_sentTransmit = SampleToTimestamp(sample);
        m_socket->write(BuildSntpRequest(m_sentTransmit));
        m_times.t1 = SampleToNtpSeconds(sample);
    }
    m_pOwner->ShowMessage(Text(text::kRequestSent));
    // The status passes through STATUS_SENT to STATUS_WAITING within this one call.
    m_pOwner->SetStatus(STATUS_WAITING);
    m_bSent = true;
}

void CTimeSocket::OnReceive()
{
    if (m_bReplyHandled) {
        // Late or duplicate data is read and discarded so the buffer does not keep signalling.
        m_socket->readAll(); // the query is over; nothing more counts
        return;
    }
    if (m_strProtocol == QLatin1String("Time") && IsStream()) {
        // readyRead fires again as more bytes arrive, so a 4-byte reply split over two segments is
        // handled on the second notification.
        if (m_socket->bytesAvailable() < kTimeReplySize) {
            return; // the rest of the 4 bytes is still on its way
        }
    } else if (!static_cast<QUdpSocket*>(m_socket.get())->hasPendingDatagrams()) {
        return; // a notification without a datagram (an ICMP error, say): keep waiting
    }
    // The timeout is stopped before the reply is judged, so it cannot fire in the middle of the
    // handling.
    m_pOwner->KillReplyTimeout();
    if (m_strProtocol == QLatin1String("Time")) {
        HandleTimeReply();
    } else {
        HandleSntpReply();
    }
}

void CTimeSocket::HandleSntpReply()
{
    std::optional<platform::ClockSample> arrived;
    if (m_bKernelStamps) {
        // The stamp is asked for before the datagram is read; when none comes back, the clock's
        // current time stands in below.
        arrived = PeekReceiveStamp(m_socket->socketDescriptor());
    }
    const platform::ClockSample sample = arrived ? *arrived : m_pOwner->m_services.clock->now();
    m_times.t4 = SampleToNtpSeconds(sample);
    QByteArray datagram(kMaxDatagram, '\0');
    auto* udp = static_cast<QUdpSocket*>(m_socket.get());
    const qint64 size = udp->readDatagram(datagram.data(), datagram.size());
    // A negative size from a failed read becomes an empty datagram, which ParseSntpReply refuses
    // as too short.
    datagram.resize(size < 0 ? 0 : size);
    // Set before any outcome, so every later readyRead only drains the socket.
    m_bReplyHandled = true;

    const std::optional<SntpReply> reply = ParseSntpReply(datagram);
    if (!reply) {
        qCDebug(lcHorvaneQuery) << "SNTP reply of" << datagram.size() << "bytes is too short";
        m_pOwner->FailQuery(Text(text::kBadData));
        return;
    }
    const SntpCheck check = CheckSntpReply(*reply, m_sentTransmit);
    // T2 and T3 are filled even for refused replies so the debug line can show them.
    m_times.t2 = TimestampToSeconds(reply->receive);
    m_times.t3 = TimestampToSeconds(reply->transmit);
    qCDebug(lcHorvaneQuery).noquote()
        << QString::asprintf("SNTP T1 %.6f T2 %.6f T3 %.6f T4 %.6f offset %.6f s (version %d, "
                             "stratum %d)",
                             m_times.t1, m_times.t2, m_times.t3, m_times.t4, SntpOffset(m_times),
                             reply->version, reply->stratum);
    // A kiss-o'-death is handed to the engine instead of failing the query, so it can throttle or
    // skip the host.
    if (check == SntpCheck::KissOfDeath) {
        m_pOwner->OnKissOfDeath(KissCode(*reply));
        return;
    }
    if (check != SntpCheck::Ok) {
        qCDebug(lcHorvaneQuery) << "SNTP reply refused:" << SntpCheckName(check);
        m_pOwner->FailQuery(Text(text::kBadData));
        return;
    }
    const std::optional<double> offset = CheckedSntpOffset(m_times);
    if (!offset) {
        qCDebug(lcHorvaneQuery) << "SNTP reply refused: server time is zero";
        m_pOwner->FailQuery(Text(text::kBadData));
        return;
    }
    m_pOwner->FinishGoodReply(*offset);
}

void CTimeSocket::HandleTimeReply()
{
    // Time replies always use the clock's current time; kernel stamps are only used for SNTP.
    const platform::ClockSample sample = m_pOwner->m_services.clock->now();
    m_times.t4 = SampleToNtpSeconds(sample);
    QByteArray reply;
    if (IsStream()) {
        // Only the 4 reply bytes are read; any extra bytes stay buffered and are drained by the
        // next OnReceive.
        reply = m_socket->read(kTimeReplySize);
    } else {
        reply.resize(kMaxDatagram);
        const qint64 size =
            static_cast<QUdpSocket*>(m_socket.get())->readDatagram(reply.data(), reply.size());
        // As with SNTP, a failed read leaves an empty reply, which the size check below refuses.
        reply.resize(size < 0 ? 0 : size);
    }
    m_bReplyHandled = true;
    if (reply.size() < kTimeReplySize) {
        qCDebug(lcHorvaneQuery) << "Time reply of" << reply.size() << "bytes is too short";
        m_pOwner->FailQuery(Text(text::kBadData));
        return;
    }
    const quint32 n = ReadBigEndian32(reply.constData());
    // Only whole seconds of the local sample count, to match the protocol's one-second resolution.
    const std::optional<double> offset = TimeProtocolOffset(n, sample.seconds);
    // Both server times are the single server second on the NTP scale, so Times() stays filled for
    // Time replies.
    m_times.t2 = m_times.t3 = NtpEraSeconds(n);
    qCDebug(lcHorvaneQuery).noquote()
        << QString::asprintf("Time server %u (NTP seconds), local %lld (Unix seconds), offset %s",
                             n, static_cast<long long>(sample.seconds),
                             offset ? qPrintable(QString::number(*offset, 'f', 0)) : "none");
    if (!offset) {
        m_pOwner->FailQuery(Text(text::kBadData));
        return;
    }
    m_pOwner->FinishGoodReply(*offset);
}

void CTimeSocket::OnClose()
{
    // A server that sends its 4 bytes and closes at once can raise the close before readyRead has
    // been handled, so the buffered reply is handled here first.
    if (!m_bReplyHandled && m_socket->bytesAvailable() >= kTimeReplySize) {
        OnReceive();
    }
    if (!m_bReplyHandled) {
        // The server closed before its 4 bytes were complete.
        m_pOwner->KillReplyTimeout();
        m_bReplyHandled = true;
        qCDebug(lcHorvaneQuery) << "server closed the connection without a reply";
        m_pOwner->FailQuery(Text(text::kBadData));
        return;
    }
    // After a handled reply, the server's close only triggers the posted clean-up.
    m_pOwner->PostQueryCleanup();
}

} // namespace horvane::query
