/*
 * Gets the kernel's arrival time for datagrams through the POSIX socket API. EnableReceiveStamps
 * switches on SO_TIMESTAMPNS once for a socket. PeekReceiveStamp then peeks at the waiting
 * datagram's control messages without consuming it, and turns the first SCM_TIMESTAMPNS entry into
 * a clock sample.
 */
#include "horvane/query/receive_stamp.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/uio.h>

namespace horvane::query {

bool EnableReceiveStamps(qintptr socketDescriptor)
{
    const int on = 1;
    return setsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_TIMESTAMPNS, &on,
                      sizeof on) == 0;
}

std::optional<platform::ClockSample> PeekReceiveStamp(qintptr socketDescriptor)
{
    // Only one byte is copied out; with MSG_PEEK a longer datagram is still left whole for the
    // socket's own read.
    char byte = 0;
    iovec io{&byte, 1};
    // Holds exactly one timespec control message, aligned so the CMSG macros can walk it.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))] = {};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // MSG_PEEK leaves the datagram for the socket's own read.
    if (recvmsg(static_cast<int>(socketDescriptor), &message, MSG_PEEK | MSG_DONTWAIT) < 0) {
        return std::nullopt;
    }
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
            timespec ts{};
            std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
            return platform::SampleFromTimespec(static_cast<qint64>(ts.tv_sec), ts.tv_nsec);
        }
    }
    // Nothing is returned when stamping was never enabled or the kernel attached no stamp.
    return std::nullopt;
}

} // namespace horvane::query
