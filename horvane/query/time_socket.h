#pragma once

#include "horvane/query/ntp_time.h"
#include "horvane/query/sntp_message.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>

class QAbstractSocket;

namespace horvane::query {

class TimeCheckEngine;

// The socket of one query: a datagram socket for SNTP and Time over UDP, a stream socket for
// Time over TCP. Its notifications run the query's later steps on the owner.
class CTimeSocket : public QObject
{
    Q_OBJECT
public:
    CTimeSocket(TimeCheckEngine* owner, const QString& socketType, const QString& protocol);
    ~CTimeSocket() override;

    bool IsStream() const;
    // Makes the socket, bound to local port 0; false when it cannot be made.
    bool Open();
    // Stream: starts the connection (OnConnect follows). Datagram: fixes the peer and sends at
    // once; false when the peer cannot be fixed.
    bool Connect(const QHostAddress& address, quint16 port);

    void OnConnect(int error);
    void OnSend();
    void OnReceive();
    void OnClose();

    const SntpTimes& Times() const { return m_times; }

private:
    void HandleSntpReply();
    void HandleTimeReply();

    TimeCheckEngine* m_pOwner;
    QString m_strSocketType; // "TCP" or "UDP", as when the query began
    QString m_strProtocol;   // "SNTP" or "Time", as when the query began
    bool m_bSent = false;
    bool m_bConnected = false;
    bool m_bReplyHandled = false;
    bool m_bKernelStamps = false; // datagrams carry the kernel's arrival time
    SntpTimes m_times;            // T1..T4 of this exchange (T1 and T4 local, NTP scale)
    NtpTimestamp m_sentTransmit;  // T1 as sent in the request
    std::unique_ptr<QAbstractSocket> m_socket;
};

} // namespace horvane::query
