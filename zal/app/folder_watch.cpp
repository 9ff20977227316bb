/*
 * Wraps a nonblocking inotify descriptor in a QSocketNotifier, so folder changes arrive through
 * the event loop. Watch replaces the single watch. OnReadable drains every queued event and emits
 * changed at most once per wakeup, when any event belongs to the current watch. If inotify can't
 * be initialised, the object does nothing and Watch returns false.
 */
#include "zal/app/folder_watch.h"

#include <QFile>
#include <QSocketNotifier>
#include <sys/inotify.h>
#include <unistd.h>

namespace zal {
namespace {

// Entries created, deleted or renamed in the folder, and the folder deleted or moved.
constexpr quint32 kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                            IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent)
{
    // IN_NONBLOCK lets the read loop stop at an empty queue instead of blocking. IN_CLOEXEC keeps
    // the descriptor out of programs started later.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatch::OnReadable);
}

FolderWatch::~FolderWatch()
{
    // The notifier is deleted before the descriptor it listens on is closed.
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderWatch::Watch(const QString& path)
{
    if (m_fd < 0)
        return false;
    // The old watch is removed and m_wd reset first, so a failed add leaves no watch at all.
    if (m_wd >= 0)
        inotify_rm_watch(m_fd, m_wd);
    m_wd = -1;
    m_path = path;
    // An empty path watches nothing and still counts as success.
    if (path.isEmpty())
        return true;
    m_wd = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), kEvents);
    return m_wd >= 0;
}

void FolderWatch::OnReadable()
{
    // The alignment makes the casts to inotify_event valid; one read can return several events.
    alignas(inotify_event) char buffer[4096];
    bool relevant = false;
    for (;;) {
        // Reads repeat until the queue is empty (read returns -1 with EAGAIN) or fails.
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events of a watch replaced since (and its IN_IGNORED) are passed over.
            if (e->wd == m_wd && (e->mask & kEvents))
                relevant = true;
            // Each record is the fixed header followed by e->len bytes of name.
            at += ssize_t(sizeof(inotify_event)) + e->len;
        }
    }
    // One signal covers the whole batch, however many events it held.
    if (relevant)
        emit changed();
}

} // namespace zal
