/*
 * Signal handlers write one byte into a socket pair. A QSocketNotifier on the other end reads it
 * on the GUI thread and emits closeRequested. The pair is a global created only while it is unset,
 * and the destructor restores the default actions of the three signals.
 */
#include "zal/app/unix_signal_closer.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace zal {

namespace {
int g_pipe[2] = {-1, -1};
}

UnixSignalCloser::UnixSignalCloser(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char c;
        if (read(g_pipe[1], &c, 1) == 1)
            Q_EMIT closeRequested();
    });
    struct sigaction sa = {};
    sa.sa_handler = &UnixSignalCloser::handler;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

UnixSignalCloser::~UnixSignalCloser()
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        signal(sig, SIG_DFL);
}

void UnixSignalCloser::handler(int)
{
    const char c = 1;
    // Only async-signal-safe calls here; the notifier does the rest on the GUI thread.
    [[maybe_unused]] ssize_t n = write(g_pipe[0], &c, 1);
}

} // namespace zal
