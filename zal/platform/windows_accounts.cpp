/*
 * Keeps one process-wide index of the accounts found in Windows installations on mounted NTFS
 * volumes and answers lookups from it. Each public function forwards to the Registry singleton,
 * which takes its mutex and calls refresh() before answering. refresh() rescans the volumes when
 * the mount table's generation moves. Otherwise, once per recheck interval, it compares each
 * source's hive file stamps, rereads the sources that changed and probes the NTFS volumes that had
 * no Windows folder. Any change rebuilds the flat account list and its SID, name and machine-name
 * indexes in reindex().
 */
#include "zal/platform/windows_accounts.h"

#include "zal/platform/logging.h"
#include "zal/platform/volumes.h"
#include "zal/platform/windows_installation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <mutex>
#include <sys/stat.h>

namespace zal::windows_accounts {

namespace {

const QStringList& hiveNames()
{
    static const QStringList names = {QStringLiteral("SAM"), QStringLiteral("SOFTWARE"),
                                      QStringLiteral("SYSTEM")};
    return names;
}

// What tells a changed hive file from the one read.
struct FileStamp
{
    // False for a missing or unstattable file, so a hive that vanishes compares unequal to the
    // stamp it was read under.
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    // st_mtim folded into nanoseconds; e.g. 3 s and 5 ns gives 3000000005.
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    struct stat st
    {};
    // An empty path (hivePath found no hive) and a failed stat both give the default stamp, so a
    // hive missing at both looks causes no reread.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return FileStamp{true, st.st_ino, st.st_size,
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QList<FileStamp> stampsOf(const QString& windowsFolder)
{
    QList<FileStamp> stamps;
    // One stamp per name in hiveNames(), in that order, so the lists of two looks compare element
    // by element.
    for (const QString& hive : hiveNames())
        stamps.append(stampOf(windows_installation::hivePath(windowsFolder, hive)));
    return stamps;
}

// One mounted Windows installation, with the stamps its installation was read under so a later
// look can tell whether the hives changed since.
struct Source
{
    QString mountPoint;
    QList<FileStamp> stamps;
    WindowsInstallation installation;
};

class Registry
{
public:
    static Registry& instance()
    {
        static Registry registry;
        return registry;
    }

    WinError lookupSid(const Sid& sid, Account* account)
    {
        std::lock_guard lock(m_mutex);
        refresh();
        // m_bySid holds the first account with each SID, so when two installations share a SID the
        // earlier source answers.
        const auto it = m_bySid.constFind(sid);
        if (it == m_bySid.cend())
            return ERROR_NONE_MAPPED;
        *account = m_accounts[*it];
        return ERROR_SUCCESS;
    }

    WinError lookupName(const QString& domain, const QString& name, Account* account)
    {
        std::lock_guard lock(m_mutex);
        refresh();
        const Account* found = nullptr;
        // Candidates come from the case-folded name; a non-empty domain keeps only those whose
        // domain, or whose installation's machine name, equals it ignoring case.
        for (const qsizetype i : m_byName.value(name.toCaseFolded())) {
            const Account& a = m_accounts[i];
            if (!domain.isEmpty() && a.domain.compare(domain, Qt::CaseInsensitive) != 0 &&
                m_machineOf.value(a.installation).compare(domain, Qt::CaseInsensitive) != 0)
                continue;
            // Several hits with the same SID are accepted; only a second, different SID makes the
            // name ambiguous.
            if (found && found->sid != a.sid) {
                qCDebug(lcAccounts) << "name" << name
                                    << "names accounts of two installations:" << found->installation
                                    << a.installation;
                return ERROR_NONE_MAPPED;
            }
            found = &a;
        }
        if (!found)
            return ERROR_NONE_MAPPED;
        *account = *found;
        return ERROR_SUCCESS;
    }

    QList<Account> all()
    {
        std::lock_guard lock(m_mutex);
        refresh();
        return m_accounts;
    }

    void setRecheckInterval(int ms)
    {
        std::lock_guard lock(m_mutex);
        m_recheckMs = ms;
    }

private:
    void refresh()
    {
        bool changed = false;
        const quint64 generation = volumes::mountTableGeneration();
        // A new mount-table generation triggers a full rescan and restarts the interval timer,
        // skipping the per-hive stamp check on this call.
        if (generation != m_generation) {
            m_generation = generation;
            changed = rescanVolumes();
            m_sinceCheck.start();
        } else if (!m_sinceCheck.isValid() || m_sinceCheck.elapsed() >= m_recheckMs) {
            m_sinceCheck.start();
            for (Source& s : m_sources) {
                QList<FileStamp> now = stampsOf(s.installation.windowsFolder);
                if (now != s.stamps) {
                    s.stamps = now;
                    // Rereads only this source's hives; its mount point is kept.
                    s.installation = windows_installation::read(s.installation.windowsFolder);
                    changed = true;
                }
            }
            // A Windows folder may be copied onto a volume that had none when it was mounted.
            for (const QString& mp : std::as_const(m_plainNtfsMounts)) {
                // One volume that gained a Windows folder is enough, since rescanVolumes() looks
                // at every volume again.
                if (!windows_installation::windowsFolderOf(mp).isEmpty()) {
                    // rescanVolumes() comes first in the expression so it runs even when changed
                    // is already true.
                    changed = rescanVolumes() || changed;
                    break;
                }
            }
        }
        if (changed)
            reindex();
    }

    // The NTFS volumes with a Windows folder; sources of mounts still there are kept unless
    // their hives changed.
    bool rescanVolumes()
    {
        QList<Source> sources;
        m_plainNtfsMounts.clear();
        for (const Volume& v : volumes::list()) {
            if (v.fileSystem != QLatin1String("NTFS"))
                continue;
            const QString folder = windows_installation::windowsFolderOf(v.mountPoint);
            if (folder.isEmpty()) {
                m_plainNtfsMounts.append(v.mountPoint);
                continue;
            }
            // An old source with the same mount point, folder and stamps lends its parsed
            // installation, so unchanged hives are not reread.
            Source s{v.mountPoint, stampsOf(folder), {}};
            const auto old =
                std::find_if(m_sources.cbegin(), m_sources.cend(), [&](const Source& o) {
                    return o.mountPoint == s.mountPoint && o.installation.windowsFolder == folder &&
                           o.stamps == s.stamps;
                });
            s.installation =
                old != m_sources.cend() ? old->installation : windows_installation::read(folder);
            sources.append(s);
        }
        // Compared in order and only by mount point, stamps and folder, so a reordered volume list
        // counts as a change.
        const bool same =
            sources.size() == m_sources.size() &&
            std::equal(sources.cbegin(), sources.cend(), m_sources.cbegin(),
                       [](const Source& a, const Source& b) {
                           return a.mountPoint == b.mountPoint && a.stamps == b.stamps &&
                                  a.installation.windowsFolder == b.installation.windowsFolder;
                       });
        m_sources = std::move(sources);
        return !same;
    }

    void reindex()
    {
        // Indexes are positions in m_accounts, so all four tables are cleared and rebuilt together
        // from the sources in order.
        m_accounts.clear();
        m_bySid.clear();
        m_byName.clear();
        m_machineOf.clear();
        for (const Source& s : m_sources) {
            m_machineOf.insert(s.installation.windowsFolder, s.installation.machineName);
            for (const Account& a : s.installation.accounts) {
                const qsizetype i = m_accounts.size();
                m_accounts.append(a);
                if (!m_bySid.contains(a.sid))
                    m_bySid.insert(a.sid, i);
                m_byName[a.name.toCaseFolded()].append(i);
            }
        }
    }

    std::mutex m_mutex;
    quint64 m_generation = 0;
    QElapsedTimer m_sinceCheck;
    int m_recheckMs = 2000;
    QList<Source> m_sources;
    QStringList m_plainNtfsMounts; // NTFS volumes without a Windows folder at the last look
    QList<Account> m_accounts;
    QHash<Sid, qsizetype> m_bySid;
    QHash<QString, QList<qsizetype>> m_byName;
    QHash<QString, QString> m_machineOf; // Windows folder -> machine name
};

} // namespace

WinError lookupSid(const Sid& sid, Account* account)
{
    return Registry::instance().lookupSid(sid, account);
}

WinError lookupName(const QString& domain, const QString& name, Account* account)
{
    return Registry::instance().lookupName(domain, name, account);
}

QList<Account> all()
{
    return Registry::instance().all();
}

void setRecheckInterval(int milliseconds)
{
    Registry::instance().setRecheckInterval(milliseconds);
}

} // namespace zal::windows_accounts
