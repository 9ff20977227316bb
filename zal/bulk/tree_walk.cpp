#include "zal/bulk/tree_walk.h"

#include "zal/bulk/child_descriptors.h"
#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"
#include "zal/platform/unique_fd.h"
#include "zal/security/engine_notices.h"
#include "zal/security/ownership.h"

#include <QFile>
#include <condition_variable>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace zal::bulk {
namespace {

struct DirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

enum class EntryKind
{
    File,
    Folder,
    Skipped, // link, junction, other volume, gone
};

// Folders of another device are volumes mounted inside the tree.
EntryKind KindOfStat(const struct stat& st, dev_t device)
{
    if (S_ISLNK(st.st_mode))
        return EntryKind::Skipped;
    if (!S_ISDIR(st.st_mode))
        return EntryKind::File;
    return st.st_dev == device ? EntryKind::Folder : EntryKind::Skipped;
}

// Counting only: links are told by the listing's type where it gives one; folders are looked at
// once more to tell a volume mounted on them (another device) from a folder of this volume.
EntryKind KindOf(int dir, const dirent& entry, dev_t device, struct stat* st)
{
    if (entry.d_type == DT_LNK)
        return EntryKind::Skipped;
    if (entry.d_type != DT_DIR && entry.d_type != DT_UNKNOWN)
        return EntryKind::File;
    if (::fstatat(dir, entry.d_name, st, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Skipped;
    return KindOfStat(*st, device);
}

// Writing: opens the entry without following a link. The descriptor keeps naming the object
// found, so a link put in its place before the write sends the write nowhere else.
EntryKind OpenEntry(int dir, const char* name, dev_t device, UniqueFd* fd, struct stat* st)
{
    fd->reset(::openat(dir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd->isValid() || ::fstat(fd->get(), st) != 0)
        return EntryKind::Skipped;
    return KindOfStat(*st, device);
}

// A folder waiting to be listed and the object that was found under its path. A folder that is
// no longer that object when its turn comes (a link or another folder in its place, also
// higher up the path) is not entered.
struct QueuedFolder
{
    QByteArray path;
    dev_t device;
    ino_t inode;
};

// mayBeLink: the root, which the user may have reached through a link.
DirHandle OpenFolder(const QueuedFolder& folder, bool mayBeLink, UniqueFd* fd)
{
    const int noFollow = mayBeLink ? 0 : O_NOFOLLOW;
    fd->reset(::open(folder.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow));
    struct stat st;
    if (!fd->isValid() || ::fstat(fd->get(), &st) != 0 || st.st_dev != folder.device ||
        st.st_ino != folder.inode)
        return nullptr;
    // The listing gets a descriptor of its own; fd stays for the folder's security descriptor.
    UniqueFd listing(::fcntl(fd->get(), F_DUPFD_CLOEXEC, 0));
    DirHandle dir(listing.isValid() ? ::fdopendir(listing.get()) : nullptr);
    if (dir)
        listing.release();
    return dir;
}

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Writes one entry in the pass's mode; false when it could not be written.
class EntryWriter
{
public:
    EntryWriter(const QString& root, WalkPass pass) : m_pass(pass)
    {
        if (pass == WalkPass::Copy) {
            SecurityDescriptor sd;
            const WinError error = m_services.readSecurity(root, &sd);
            if (error == ERROR_SUCCESS)
                m_rootDescriptor = sd;
            else
                qCWarning(lcSecurity) << "descriptor of" << root
                                      << "unreadable, nothing is copied:" << winErrorName(error);
        }
        if (pass == WalkPass::Inherit) {
            m_administrators =
                OwnerSidForName(QStringLiteral("Administrators")).value_or(Sid::administrators());
            // Folders change owner; the restore privilege allows that and stays on once enabled.
            // Asked once per walk, not once per folder.
            if (!EnablePrivilege(QStringLiteral("SeRestorePrivilege"), true))
                ShowEngineNotice(QString::fromUtf16(kNotAdministratorNotice));
        }
    }

    // Inherit: the folder whose entries come next; its stored DACL is what they inherit from
    // (it was written before it is listed).
    // folder: a path naming it (see UniqueFd::procPath).
    void EnterFolder(const QString& folder)
    {
        if (m_pass != WalkPass::Inherit)
            return;
        SecurityDescriptor sd;
        m_parentRead = m_services.readSecurity(folder, &sd) == ERROR_SUCCESS;
        m_parentDacl.reset();
        if (m_parentRead && sd.daclState() == DaclState::Present)
            m_parentDacl = sd.dacl();
    }

    // path names the object itself (see UniqueFd::procPath), never through a link.
    bool Write(const QString& path, bool isFolder) const
    {
        if (m_pass == WalkPass::Copy && !m_rootDescriptor)
            return false;
        if (m_pass == WalkPass::Inherit && !m_parentRead)
            return false;
        SecurityDescriptor current;
        if (m_services.readSecurity(path, &current) != ERROR_SUCCESS)
            return false;
        const SecurityDescriptor next =
            m_pass == WalkPass::Copy
                ? CopiedDaclDescriptor(current, *m_rootDescriptor)
                : InheritingDescriptor(current, m_parentDacl, isFolder,
                                       isFolder ? std::optional<Sid>(m_administrators)
                                                : std::nullopt);
        const WinError error = m_services.writeSecurity(path, next);
        if (error != ERROR_SUCCESS) {
            qCDebug(lcSecurity) << "tree apply: not written:" << QFile::symLinkTarget(path)
                                << winErrorName(error);
            return false;
        }
        return true;
    }

private:
    SecurityServices& m_services = securityServices();
    WalkPass m_pass;
    std::optional<SecurityDescriptor> m_rootDescriptor;
    Sid m_administrators;
    bool m_parentRead = false;
    std::optional<Acl> m_parentDacl;
};

// Writes entries on a few threads. A volume served by a single-threaded FUSE daemon answers one
// request at a time, but keeping a request queued while the previous one is answered saves the
// round trip's idle time, which dominates each write. At most kMaxInFlight entries wait, so the
// memory stays small whatever the size of the tree.
class WriterPool
{
public:
    static constexpr int kThreads = 4;
    static constexpr int kMaxInFlight = 64;

    explicit WriterPool(EntryWriter& writer) : m_writer(writer)
    {
        for (int i = 0; i < kThreads; ++i)
            m_threads.emplace_back([this] { Run(); });
    }
    ~WriterPool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    void Submit(UniqueFd object, bool isFolder)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_inFlight < kMaxInFlight; });
        m_jobs.push_back({std::move(object), isFolder});
        ++m_inFlight;
        lock.unlock();
        m_work.notify_one();
    }

    // Waits until every submitted entry is written (or refused).
    void Drain()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_inFlight == 0; });
    }

    qint64 Failed() const
    {
        std::lock_guard lock(m_mutex);
        return m_failed;
    }

private:
    struct Job
    {
        UniqueFd object; // the entry as found, not its name
        bool isFolder;
    };

    void Run()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            const bool written = m_writer.Write(job.object.procPath(), job.isFolder);
            job.object.reset();
            lock.lock();
            if (!written)
                ++m_failed;
            --m_inFlight;
            lock.unlock();
            m_done.notify_all();
        }
    }

    EntryWriter& m_writer;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<Job> m_jobs;
    int m_inFlight = 0;
    qint64 m_failed = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace

qint64 WalkTree(const QString& root, WalkPass pass, WalkListener& listener, WalkReport* report)
{
    WalkReport local;
    WalkReport& r = report ? *report : local;
    r = WalkReport();
    if (root.isEmpty())
        return 0;

    const QByteArray rootPath = QFile::encodeName(root);
    struct stat rootStat;
    if (::stat(rootPath.constData(), &rootStat) != 0 || !S_ISDIR(rootStat.st_mode))
        return 0;
    const dev_t device = rootStat.st_dev;

    std::optional<EntryWriter> writer;
    std::optional<WriterPool> pool;
    if (pass != WalkPass::Count) {
        writer.emplace(root, pass);
        pool.emplace(*writer);
    }
    // Every write handed over is finished, whole, before the walk returns.
    const auto finish = [&](qint64 result) {
        if (pool) {
            pool->Drain();
            r.failed = pool->Failed();
        }
        return result;
    };

    // Folders still to be listed, by encoded path: the queue never holds more than folder names.
    std::deque<QueuedFolder> queue;
    queue.push_back({rootPath.endsWith('/') && rootPath.size() > 1 ? rootPath.chopped(1) : rootPath,
                     rootStat.st_dev, rootStat.st_ino});
    bool atRoot = true;
    while (!queue.empty()) {
        const QueuedFolder folder = std::move(queue.front());
        queue.pop_front();
        UniqueFd folderFd;
        const DirHandle dir = OpenFolder(folder, atRoot, &folderFd);
        atRoot = false;
        if (!dir)
            continue; // a folder that can't be listed, or no longer the one found, adds nothing
        if (writer) {
            // What the folder's entries inherit is what the folder holds once written.
            if (pass == WalkPass::Inherit)
                pool->Drain();
            writer->EnterFolder(folderFd.procPath());
        }
        while (const dirent* entry = ::readdir(dir.get())) {
            if (IsDotOrDotDot(entry->d_name))
                continue;
            if (listener.IsCancelled()) {
                r.cancelled = true;
                return finish(-1);
            }
            UniqueFd object;
            struct stat st;
            const EntryKind kind =
                writer ? OpenEntry(folderFd.get(), entry->d_name, device, &object, &st)
                       : KindOf(folderFd.get(), *entry, device, &st);
            if (kind == EntryKind::Skipped)
                continue;
            if (kind == EntryKind::Folder) {
                ++r.folders;
                QByteArray path = folder.path;
                if (!path.endsWith('/'))
                    path += '/';
                path += entry->d_name;
                queue.push_back({std::move(path), st.st_dev, st.st_ino});
                r.maxQueued = qMax(r.maxQueued, qint64(queue.size()));
            } else {
                ++r.files;
            }
            if (writer) {
                listener.OnEntry(QFile::decodeName(entry->d_name), r.processed);
                pool->Submit(std::move(object), kind == EntryKind::Folder);
            }
            ++r.processed;
            if (writer)
                listener.OnProcessed(r.processed);
        }
    }
    return finish(r.processed);
}

} // namespace zal::bulk
