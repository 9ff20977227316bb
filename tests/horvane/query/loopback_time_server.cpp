/*
 * Implements LoopbackTimeServer with POSIX sockets. The constructor opens a UDP or TCP socket on a
 * free loopback port and starts a thread whose Run loop serves at most one request per pass until
 * the destructor sets m_stop. Datagrams are read together with the kernel's receive time stamp,
 * recorded under m_mutex, counted, and answered by SntpReply or TimeReply as the Options choose.
 * Stream clients are accepted, whatever they send is recorded, and they receive a four-byte Time
 * reply, are closed, or are held open. All waits poll in short slices and check m_stop, so the
 * destructor's join can finish.
 */
#include "loopback_time_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Difference between the era count used by SNTP and the Time protocol and Unix seconds; adding it
// turns Unix time into the seconds both protocols send.
constexpr double kNtpUnixDelta = 2208988800.0;

double RealNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Writes value big-endian into four bytes that must already exist at at.
void Put32(QByteArray& bytes, int at, quint32 value)
{
    bytes[at] = static_cast<char>(value >> 24);
    bytes[at + 1] = static_cast<char>(value >> 16);
    bytes[at + 2] = static_cast<char>(value >> 8);
    bytes[at + 3] = static_cast<char>(value);
}

// 64-bit SNTP time stamp: whole seconds, then the fraction scaled by 2^32, so 0.5 becomes
// 2147483648. Going through quint64 to quint32 keeps the low 32 bits of the seconds.
void PutTimestamp(QByteArray& bytes, int at, double ntpSeconds)
{
    const double whole = std::floor(ntpSeconds);
    Put32(bytes, at, static_cast<quint32>(static_cast<quint64>(whole)));
    Put32(bytes, at + 4, static_cast<quint32>((ntpSeconds - whole) * 4294967296.0));
}

// Polls in 20 ms slices and returns false only once a stop is requested.
bool WaitReadable(int fd, const std::atomic<bool>& stop)
{
    while (!stop.load()) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            return true;
        }
    }
    return false;
}
} // namespace

LoopbackTimeServer::LoopbackTimeServer(Options options) : m_options(std::move(options))
{
    const bool stream = m_options.kind == Kind::TimeTcp;
    const int fd = socket(AF_INET, stream ? SOCK_STREAM : SOCK_DGRAM, 0);
    // On failure m_error is set, m_fd stays -1 and no thread starts, so isListening() reports
    // false.
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        return;
    }
    const int one = 1;
    // Only for the stream server (TIME_WAIT): on UDP it would let two test programs share
    // the port and steal each other's requests.
    if (stream)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (!stream) {
        // Asks the kernel to attach each datagram's receive time in nanoseconds; ServeDatagram
        // reads it.
        setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one);
    }
    // A free port, never the protocol's standard one: other tests (run alongside) send their
    // queries to 127.0.0.1 on the standard ports, and they would reach this server.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (stream && listen(fd, 4) != 0)) {
        m_error = QString::fromLocal8Bit(strerror(errno));
        close(fd);
        return;
    }
    socklen_t length = sizeof address;
    // Reads back the port the system chose for port 0.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_fd = fd;
    m_port = ntohs(address.sin_port);
    // Started last, because Run reads m_fd and m_options.
    m_thread = std::thread([this] { Run(); });
}

LoopbackTimeServer::~LoopbackTimeServer()
{
    // The thread stops and is joined before the socket closes, so it never polls a closed
    // descriptor.
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_fd >= 0) {
        close(m_fd);
    }
}

QByteArray LoopbackTimeServer::lastRequest() const
{
    // Copied under the lock, because the server thread replaces this value.
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
}

void LoopbackTimeServer::Run()
{
    while (!m_stop.load()) {
        if (m_options.kind == Kind::TimeTcp) {
            ServeStream();
        } else {
            ServeDatagram();
        }
    }
}

void LoopbackTimeServer::ServeDatagram()
{
    if (!WaitReadable(m_fd, m_stop)) {
        return;
    }
    char buffer[512];
    sockaddr_in peer{};
    // The kernel's receive time stamps T2, as time servers take it.
    char control[CMSG_SPACE(sizeof(timespec))] = {};
    iovec io{buffer, sizeof buffer};
    msghdr message{};
    message.msg_name = &peer;
    message.msg_namelen = sizeof peer;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = recvmsg(m_fd, &message, 0);
    if (size < 0) {
        return;
    }
    const socklen_t peerLength = message.msg_namelen;
    // Falls back to the wall clock when the kernel attached no time stamp.
    double received = RealNow();
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec ts{};
            std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
            received = static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
        }
    }
    const QByteArray request(buffer, static_cast<qsizetype>(size));
    {
        std::lock_guard lock(m_mutex);
        m_lastRequest = request;
    }
    // Counted even when the reply is Silent.
    ++m_requests;
    if (m_options.reply == Reply::Silent) {
        return;
    }
    const QByteArray reply =
        m_options.kind == Kind::Sntp ? SntpReply(request, received) : TimeReply();
    sendto(m_fd, reply.constData(), static_cast<size_t>(reply.size()), 0,
           reinterpret_cast<sockaddr*>(&peer), peerLength);
}

void LoopbackTimeServer::ServeStream()
{
    if (!WaitReadable(m_fd, m_stop)) {
        return;
    }
    const int client = accept(m_fd, nullptr, nullptr);
    if (client < 0) {
        return;
    }
    ++m_requests;
    // Whatever the client writes within a moment counts as its request (it should write nothing).
    QByteArray request;
    pollfd p{client, POLLIN, 0};
    // Waits up to 100 ms for client bytes; silence leaves the request empty.
    if (poll(&p, 1, 100) > 0) {
        char buffer[64];
        const ssize_t size = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (size > 0) {
            request = QByteArray(buffer, static_cast<qsizetype>(size));
        }
    }
    {
        std::lock_guard lock(m_mutex);
        m_lastRequest = request;
    }
    if (m_options.reply == Reply::Good) {
        const QByteArray reply = TimeReply();
        send(client, reply.constData(), static_cast<size_t>(reply.size()), MSG_NOSIGNAL);
    }
    // Good and CloseWithoutData close at once; Silent keeps the connection open until the server
    // stops, so the client sees neither data nor a close.
    if (m_options.reply != Reply::Silent) {
        close(client);
        return;
    }
    while (!m_stop.load()) {
        usleep(20000);
    }
    close(client);
}

QByteArray LoopbackTimeServer::SntpReply(const QByteArray& request, double receivedUnix) const
{
    QByteArray reply(48, '\0');
    // AllZero returns the 48 zero bytes without filling in any field.
    if (m_options.reply == Reply::AllZero) {
        return reply;
    }
    const double received = receivedUnix + m_options.offset + kNtpUnixDelta;
    // Echoes the version from bits 3 to 5 of the request's first byte; an empty request gets
    // version 1.
    const int version = request.isEmpty() ? 1 : (static_cast<unsigned char>(request[0]) >> 3) & 7;
    const int mode = m_options.reply == Reply::ClientMode ? 3 : 4;
    reply[0] = static_cast<char>((0 << 6) | (version << 3) | mode);
    reply[1] = static_cast<char>(m_options.reply == Reply::KissOfDeath ? 0 : 2); // stratum
    reply[2] = 6;                                                                // poll
    reply[3] = static_cast<char>(-20);                                           // precision
    std::memcpy(reply.data() + 12, "LOCL", 4);                                   // reference id
    // The kiss code replaces the reference id only when it has exactly four bytes; otherwise LOCL
    // stays and only the stratum is 0.
    if (m_options.reply == Reply::KissOfDeath && m_options.kissCode.size() == 4) {
        reply[0] = static_cast<char>((3 << 6) | (version << 3) | mode); // unsynchronised
        std::memcpy(reply.data() + 12, m_options.kissCode.constData(), 4);
    }
    PutTimestamp(reply, 16, received - 10); // reference
    // Copies the request's transmit time (bytes 40 to 47) into the originate field; a shorter
    // request leaves it zero.
    if (request.size() >= 48) {
        reply.replace(24, 8, request.mid(40, 8)); // originate = the request's transmit
    }
    if (m_options.reply == Reply::WrongOriginate) {
        // Flipping the last bit of the originate field makes the reply match no request.
        reply[31] = static_cast<char>(reply[31] ^ 0x01);
    }
    PutTimestamp(reply, 32, received);
    // The transmit time is read after the receive time and shifted by the same offset.
    PutTimestamp(reply, 40, RealNow() + m_options.offset + kNtpUnixDelta);
    return reply;
}

QByteArray LoopbackTimeServer::TimeReply() const
{
    const qint64 now =
        m_options.unixNow ? m_options.unixNow() : static_cast<qint64>(std::floor(RealNow()));
    // The offset is rounded to whole seconds: 1.6 adds 2.
    const auto server = static_cast<qint64>(now + std::llround(m_options.offset) +
                                            static_cast<qint64>(kNtpUnixDelta));
    QByteArray reply(4, '\0');
    Put32(reply, 0, static_cast<quint32>(static_cast<quint64>(server)));
    return reply;
}
