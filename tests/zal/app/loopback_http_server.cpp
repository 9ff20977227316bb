/*
 * Serves fixed HTTP answers on the loopback interface for tests. Listen binds a port the system
 * chooses. Each connection buffers bytes until the blank line that ends the headers, records the
 * request's path and user agent, and replies with the answer set for that path, or a 404, before
 * closing. While m_silent is set, requests are read but never answered.
 */
#include "loopback_http_server.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::OnConnection);
}

bool LoopbackHttpServer::Listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttpServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(Port());
}

// Returns a port that was free a moment ago by binding it and releasing it, so a connection to it
// is expected to be refused.
quint16 LoopbackHttpServer::ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::OnConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The buffer is allocated per socket, captured by the read handler, and freed when the
        // socket is destroyed after it disconnects.
        auto* received = new QByteArray;
        connect(socket, &QObject::destroyed, [received] { delete received; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            *received += socket->readAll();
            const qsizetype end = received->indexOf("\r\n\r\n");
            if (end < 0 || m_silent)
                return;
            const QList<QByteArray> lines = received->left(end).split('\n');
            Request request;
            // From a request line such as GET /a HTTP/1.1, the second word, /a, is the path; a
            // missing word gives an empty path.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.path = first.value(1);
            for (const QByteArray& line : lines)
                if (line.toLower().startsWith("user-agent:"))
                    request.userAgent = line.mid(11).trimmed();
            m_requests.append(request);
            received->clear();

            const Answer answer =
                m_answers.value(request.path, Answer{404, QByteArray("not found"), true});
            QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
            if (answer.announceLength)
                head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            head += "Connection: close\r\n\r\n";
            socket->write(head + answer.body);
            socket->disconnectFromHost();
        });
    }
}
