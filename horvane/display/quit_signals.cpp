/*
 * Forwards termination signals to the event loop through a socket pair. The handler writes the
 * signal number as one byte into one end. A QSocketNotifier on the other end wakes the GUI thread,
 * and OnReadable reads the byte and emits QuitRequested.
 */
#include "horvane/display/quit_signals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Global because a signal handler can reach no object; -1 marks that the pair is not set up.
int g_pipe[2] = {-1, -1};

void OnSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = write(g_pipe[0], &byte, 1);
}

} // namespace

CQuitSignals::CQuitSignals(QObject* parent) : QObject(parent)
{
    // If the pair cannot be made, no handlers are installed and the signals keep their default
    // action.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    m_pNotifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CQuitSignals::OnReadable);

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}

CQuitSignals::~CQuitSignals()
{
    if (g_pipe[0] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    // Default handling comes back before the sockets close, so a later signal never writes to a
    // closed descriptor.
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
    delete m_pNotifier;
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void CQuitSignals::OnReadable()
{
    unsigned char byte = 0;
    if (read(g_pipe[1], &byte, 1) == 1)
        emit QuitRequested(byte);
}
