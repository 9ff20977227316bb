#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A time server on 127.0.0.1 for the engine's tests, answering from its own thread.
// It listens on a free port (see port()).
class LoopbackTimeServer
{
public:
    enum class Kind
    {
        Sntp,
        TimeUdp,
        TimeTcp
    };
    enum class Reply
    {
        Good,
        Silent,           // reads the request, never answers
        AllZero,          // 48 zero bytes
        WrongOriginate,   // a good reply to some other request
        ClientMode,       // mode 3 instead of 4
        KissOfDeath,      // stratum 0
        CloseWithoutData, // TCP: accept and close
    };
    struct Options
    {
        Kind kind = Kind::Sntp;
        Reply reply = Reply::Good;
        double offset = 0.0; // seconds the server's clock is ahead of the real one
        // Time protocol: the server's "now" in Unix seconds before the offset; the real clock if
        // not set.
        std::function<qint64()> unixNow;
        // KissOfDeath: the four-letter code ("DENY", "RATE", ...); "LOCL" when empty.
        QByteArray kissCode;
    };

    explicit LoopbackTimeServer(Options options);
    ~LoopbackTimeServer();
    LoopbackTimeServer(const LoopbackTimeServer&) = delete;
    LoopbackTimeServer& operator=(const LoopbackTimeServer&) = delete;

    bool isListening() const { return m_fd >= 0; }
    QString error() const { return m_error; }
    quint16 port() const { return m_port; }
    int requests() const { return m_requests.load(); }
    QByteArray lastRequest() const;

private:
    void Run();
    void ServeDatagram();
    void ServeStream();
    QByteArray SntpReply(const QByteArray& request, double receivedUnix) const;
    QByteArray TimeReply() const;

    Options m_options;
    int m_fd = -1;
    quint16 m_port = 0;
    QString m_error;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    mutable std::mutex m_mutex;
    QByteArray m_lastRequest;
    std::thread m_thread;
};
