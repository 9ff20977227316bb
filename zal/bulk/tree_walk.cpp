#include "zal/bulk/tree_walk.h"

#include "zal/bulk/child_descriptors.h"
#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"
#include "zal/security/engine_notices.h"
#include "zal/security/ownership.h"

#include <QFile>
#include <deque>
#include <dirent.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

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

// Links are told by the listing's type where it gives one; folders are looked at once more to
// tell a volume mounted on them (another device) from a folder of this volume.
EntryKind KindOf(const QByteArray& path, unsigned char type, dev_t device)
{
    if (type == DT_LNK)
        return EntryKind::Skipped;
    if (type != DT_DIR && type != DT_UNKNOWN)
        return EntryKind::File;
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return EntryKind::Skipped;
    if (!S_ISDIR(st.st_mode))
        return EntryKind::File;
    return st.st_dev == device ? EntryKind::Folder : EntryKind::Skipped;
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

    bool Write(const QString& path, bool isFolder)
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
            qCDebug(lcSecurity) << "tree apply: not written:" << path << winErrorName(error);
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
    if (pass != WalkPass::Count)
        writer.emplace(root, pass);

    // Folders still to be listed, as encoded paths: the queue never holds more than folder names.
    std::deque<QByteArray> queue;
    queue.push_back(rootPath.endsWith('/') && rootPath.size() > 1 ? rootPath.chopped(1) : rootPath);
    while (!queue.empty()) {
        const QByteArray folder = std::move(queue.front());
        queue.pop_front();
        DirHandle dir(::opendir(folder.constData()));
        if (!dir)
            continue; // a folder that can't be listed contributes no entries
        if (writer)
            writer->EnterFolder(QFile::decodeName(folder));
        while (const dirent* entry = ::readdir(dir.get())) {
            if (IsDotOrDotDot(entry->d_name))
                continue;
            if (listener.IsCancelled()) {
                r.cancelled = true;
                return -1;
            }
            QByteArray path = folder;
            if (!path.endsWith('/'))
                path += '/';
            path += entry->d_name;
            const EntryKind kind = KindOf(path, entry->d_type, device);
            if (kind == EntryKind::Skipped)
                continue;
            if (kind == EntryKind::Folder) {
                ++r.folders;
                queue.push_back(path);
            } else {
                ++r.files;
            }
            if (writer) {
                listener.OnEntry(QFile::decodeName(entry->d_name), r.processed);
                if (!writer->Write(QFile::decodeName(path), kind == EntryKind::Folder))
                    ++r.failed;
            }
            ++r.processed;
            if (writer)
                listener.OnProcessed(r.processed);
        }
    }
    return r.processed;
}

} // namespace zal::bulk
