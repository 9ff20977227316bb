#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for the update check: fixed answers by path, or silence.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        bool announceLength = true; // without it the body ends when the connection closes
    };
    struct Request
    {
        QByteArray path;
        QByteArray userAgent;
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);

    // Listens on 127.0.0.1 at a free port.
    bool Listen();
    QString BaseUrl() const;
    quint16 Port() const { return m_server.serverPort(); }

    void SetAnswer(const QByteArray& path, const Answer& answer) { m_answers[path] = answer; }
    // Accepts connections and reads requests but never answers.
    void SetSilent(bool silent) { m_silent = silent; }
    const QList<Request>& Requests() const { return m_requests; }

    // A port on 127.0.0.1 that nothing listens on (taken and given back).
    static quint16 ClosedPort();

private:
    void OnConnection();

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
    bool m_silent = false;
};
