/*
 * Reads /proc/self/mountinfo into MountEntry records and answers which visible mount holds a path
 * or a device, and whether that mount is NTFS. A process-wide MountTable holds the parsed list
 * under one mutex. It re-reads the list only after the kernel flags a change on its open
 * descriptor, and it caches the fuse NTFS probe per mount id until the next re-read. Path look-ups
 * resolve symbolic links through the nearest existing ancestor before they pick a mount.
 */
#include "zal/platform/volumes.h"

#include "zal/platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace zal::volumes {

namespace {

// ntfs-3g shows up as "fuseblk" (block device) or "fuse" (image file).
bool isFuse(const QString& fsType)
{
    // Any fuse.<subtype> type matches as well.
    return fsType == QLatin1String("fuse") || fsType == QLatin1String("fuseblk") ||
           fsType.startsWith(QLatin1String("fuse."));
}

QString fileSystemName(const MountEntry& e, bool (*ntfsProbe)(const QString&))
{
    if (e.fsType == QLatin1String("ntfs3"))
        return QStringLiteral("NTFS");
    // Without a probe, fuse mounts keep their kernel type name.
    if (isFuse(e.fsType) && ntfsProbe && ntfsProbe(e.mountPoint))
        return QStringLiteral("NTFS");
    return e.fsType;
}

// The parsed mount table, re-read only when the kernel signals a change on the open mountinfo
// file (POLLPRI), so look-ups per file stay cheap.
class MountTable
{
public:
    static MountTable& instance()
    {
        static MountTable table;
        return table;
    }

    ~MountTable()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    QList<MountEntry> entries()
    {
        std::lock_guard lock(m_mutex);
        refresh();
        // A copy is returned so callers can use it after the mutex is released.
        return m_entries;
    }

    std::optional<MountEntry> entryOfDevice(dev_t device)
    {
        std::lock_guard lock(m_mutex);
        refresh();
        const auto it = m_byDevice.constFind(device);
        if (it == m_byDevice.cend())
            return std::nullopt;
        // m_byDevice holds indexes into m_entries. Both are rebuilt together in refresh, so an
        // index always fits the current list.
        return m_entries[*it];
    }

    // The NTFS answer for a fuse mount, remembered per mount id while the table is unchanged.
    bool isNtfsFuse(const MountEntry& e)
    {
        {
            std::lock_guard lock(m_mutex);
            if (auto it = m_ntfsProbe.constFind(e.mountId); it != m_ntfsProbe.cend())
                return *it;
        }
        // The probe runs without the mutex, so a slow file-system call does not block other
        // look-ups. Two threads may probe one mount at once, and the later insert wins.
        const bool ntfs = answersNtfsAcl(e.mountPoint);
        std::lock_guard lock(m_mutex);
        m_ntfsProbe.insert(e.mountId, ntfs);
        return ntfs;
    }

private:
    void refresh()
    {
        // The first call, or any call while the table is empty, always reads the file. Otherwise a
        // zero-timeout poll that returns 0 means no change was flagged, and the cached entries
        // stand.
        if (m_fd >= 0 && !m_entries.isEmpty()) {
            pollfd p{m_fd, POLLPRI, 0};
            if (::poll(&p, 1, 0) == 0)
                return;
        }
        if (m_fd < 0)
            m_fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        QByteArray text;
        char buffer[16384];
        ::lseek(m_fd, 0, SEEK_SET);
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, n);
        }
        m_entries = parseMountInfo(text);
        // Probe answers are dropped on every re-read, so they hold only while the table is
        // unchanged.
        m_ntfsProbe.clear();
        indexDevices();
    }

    // Per device the last visible entry: a shadowed mount point would be probed through the
    // mount that covers it.
    void indexDevices()
    {
        m_byDevice.clear();
        QHash<QString, qsizetype> lastOnPoint;
        // Example: entry 0 on /mnt from device 8:1 and entry 1 on /mnt from 8:2 leave only entry 1
        // indexed, so 8:1 is not found. When one device is visible on several points, the last
        // such entry wins.
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            lastOnPoint.insert(m_entries[i].mountPoint, i);
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (lastOnPoint.value(m_entries[i].mountPoint) == i)
                m_byDevice.insert(m_entries[i].device, i);
        }
    }

    std::mutex m_mutex;
    int m_fd = -1;
    QList<MountEntry> m_entries;
    QHash<int, bool> m_ntfsProbe;
    QHash<dev_t, qsizetype> m_byDevice;
};

bool cachedNtfsProbe(const MountEntry& e)
{
    return MountTable::instance().isNtfsFuse(e);
}

// The visible entry whose mount point is the longest prefix of the resolved path.
std::optional<MountEntry> entryHolding(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return std::nullopt;
    // Resolve symbolic links through the nearest existing ancestor.
    QString existing = QDir::cleanPath(path);
    QString rest;
    // Example: for /data/new/file.txt where only /data exists, the loop ends with existing /data
    // and rest /new/file.txt.
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        rest.prepend(existing.mid(slash));
        // A slash at index 0 means the parent is the root.
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath gives an empty string when resolution fails, and the cleaned path is then
    // used unchanged.
    if (resolved.isEmpty())
        resolved = existing;
    resolved = QDir::cleanPath(resolved + rest);

    // Later entries shadow earlier ones on the same mount point.
    const QList<MountEntry> entries = MountTable::instance().entries();
    const qsizetype best = paths::longestMountPointHolding(
        entries, resolved, [](const MountEntry& e) -> const QString& { return e.mountPoint; });
    // A negative index means no entry holds the path.
    if (best < 0)
        return std::nullopt;
    return entries[best];
}

} // namespace

QString unescapeMountField(QByteArrayView field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // An escape needs the backslash plus three more characters, hence i + 3 < size. A first
        // digit of 0 to 3 keeps the value within one byte. Example: \040 gives 0*64 + 4*8 + 0 =
        // 32, a space. A backslash not followed by such digits is copied as it is.
        if (c == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], d = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
                out.append(char((a - '0') * 64 + (b - '0') * 8 + (d - '0')));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromLocal8Bit(out);
}

QList<MountEntry> parseMountInfo(QByteArrayView text)
{
    QList<MountEntry> entries;
    // Splitting on spaces is sound because spaces inside fields are escaped as \040.
    for (QByteArrayView line : QByteArray(text.toByteArray()).split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> f = line.toByteArray().split(' ');
        const qsizetype dash = f.indexOf("-");
        // Fields 0 to 5 come before any optional fields, so the separator sits at index 6 or
        // later, and type and source must follow it. Example: "36 35 98:0 /mnt1 /mnt2 rw,noatime
        // master:1 - ext3 /dev/root rw,errors=continue" has the dash at 7, type at 8 and source at
        // 9.
        if (dash < 6 || dash + 2 >= f.size())
            continue;
        bool idOk = false, parentOk = false;
        MountEntry e;
        e.mountId = f[0].toInt(&idOk);
        e.parentId = f[1].toInt(&parentOk);
        if (!idOk || !parentOk)
            continue;
        const QList<QByteArray> majorMinor = f[2].split(':');
        bool majorOk = false, minorOk = false;
        // A major:minor that cannot be parsed leaves device at 0 without dropping the line.
        if (majorMinor.size() == 2) {
            const uint major = majorMinor[0].toUInt(&majorOk);
            const uint minor = majorMinor[1].toUInt(&minorOk);
            if (majorOk && minorOk)
                e.device = makedev(major, minor);
        }
        e.root = unescapeMountField(f[3]);
        e.mountPoint = unescapeMountField(f[4]);
        e.fsType = unescapeMountField(f[dash + 1]);
        e.source = unescapeMountField(f[dash + 2]);
        if (dash + 3 < f.size())
            e.superOptions = unescapeMountField(f[dash + 3]);
        // Entries whose unescaped mount point is not absolute are dropped.
        if (!e.mountPoint.startsWith(QLatin1Char('/')))
            continue;
        entries.append(e);
    }
    return entries;
}

bool isPseudoFileSystem(const QString& fsType)
{
    static const QSet<QString> pseudo = {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),      QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),     QStringLiteral("devpts"),     QStringLiteral("mqueue"),
        QStringLiteral("debugfs"),     QStringLiteral("tracefs"),    QStringLiteral("securityfs"),
        QStringLiteral("pstore"),      QStringLiteral("bpf"),        QStringLiteral("configfs"),
        QStringLiteral("fusectl"),     QStringLiteral("hugetlbfs"),  QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("rpc_pipefs"), QStringLiteral("nsfs"),
        QStringLiteral("efivarfs"),    QStringLiteral("selinuxfs"),  QStringLiteral("devtmpfs"),
        QStringLiteral("ramfs"),       QStringLiteral("nfsd"),
    };
    return pseudo.contains(fsType);
}

QList<Volume> fromEntries(const QList<MountEntry>& entries, bool (*ntfsProbe)(const QString&))
{
    // Of several mounts on one point only the last is visible.
    QHash<QString, qsizetype> lastOnPoint;
    for (qsizetype i = 0; i < entries.size(); ++i)
        lastOnPoint.insert(entries[i].mountPoint, i);
    QList<Volume> volumes;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MountEntry& e = entries[i];
        // Example: two mounts on /mnt at indexes 2 and 5 give lastOnPoint[/mnt] = 5. Index 2 is
        // skipped, and the volume appears at the position of index 5.
        if (lastOnPoint.value(e.mountPoint) != i || isPseudoFileSystem(e.fsType))
            continue;
        volumes.append(Volume{e.mountPoint, fileSystemName(e, ntfsProbe), e.fsType, e.source});
    }
    return volumes;
}

QList<Volume> list()
{
    // This probes every fuse mount directly on each call and does not use MountTable's per-mount
    // cache.
    return fromEntries(MountTable::instance().entries(), answersNtfsAcl);
}

QString mountPointOf(const QString& path)
{
    const auto e = entryHolding(path);
    return e ? e->mountPoint : QString();
}

bool isMountPoint(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    const QString clean = QDir::cleanPath(path);
    const auto e = entryHolding(clean);
    if (!e)
        return false;
    // Comparing with the canonical form as well lets a path that reaches the mount point through
    // symbolic links count. canonicalFilePath is empty for a path that does not exist, so such a
    // path is compared only as written.
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    return e->mountPoint == clean || (!canonical.isEmpty() && e->mountPoint == canonical);
}

std::optional<MountEntry> mountEntryOf(const QString& path)
{
    return entryHolding(path);
}

std::optional<MountEntry> mountEntryOfDevice(dev_t device)
{
    return MountTable::instance().entryOfDevice(device);
}

QString fileSystemOf(const MountEntry& e)
{
    // Unlike list(), this goes through the cached probe.
    if (e.fsType == QLatin1String("ntfs3") || (isFuse(e.fsType) && cachedNtfsProbe(e)))
        return QStringLiteral("NTFS");
    return e.fsType;
}

QString fileSystemOf(const QString& path)
{
    const auto e = entryHolding(path);
    return e ? fileSystemOf(*e) : QString();
}

bool isNtfs(const QString& path)
{
    return fileSystemOf(path) == QLatin1String("NTFS");
}

bool answersNtfsAcl(const QString& mountPoint)
{
    const QByteArray p = QFile::encodeName(mountPoint);
    // With a null buffer and size 0, getxattr returns the attribute's size. A missing attribute or
    // any error gives -1, so only a present, non-empty attribute counts. getxattr follows symbolic
    // links.
    return ::getxattr(p.constData(), "system.ntfs_acl", nullptr, 0) > 0;
}

} // namespace zal::volumes
