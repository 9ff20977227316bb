#include "zal/platform/xattr_security.h"

#include "zal/platform/accounts.h"
#include "zal/platform/inheritance.h"
#include "zal/platform/logging.h"
#include "zal/platform/paths.h"
#include "zal/platform/stored_form.h"
#include "zal/platform/unique_fd.h"
#include "zal/platform/volumes.h"
#include "zal/platform/write_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <vector>

namespace zal {

namespace {

constexpr char NtfsAclAttribute[] = "system.ntfs_acl";           // ntfs-3g
constexpr char NtfsSecurityAttribute[] = "system.ntfs_security"; // kernel ntfs3

// Where an object's descriptor lives. Located for a read on NTFS, st holds only the device and
// type; mountId and mountPoint are known only when located with the mount (see locate).
struct Target
{
    QByteArray path; // what the calls are given (may name an open descriptor)
    QString name;    // the object's path as the caller gave it, for messages
    struct stat st = {};
    bool ntfs = false;
    const char* attribute = NtfsAclAttribute;
    int mountId = -1;
    QString mountPoint;
};

WinError errorForPath(int e, const QByteArray& path)
{
    if (e == ENOENT)
        return winErrorForMissingPath(path.constData());
    return winErrorFromErrno(e);
}

void setKind(Target* t, const MountEntry& entry)
{
    t->ntfs = volumes::fileSystemOf(entry) == QLatin1String("NTFS");
    t->attribute =
        entry.fsType == QLatin1String("ntfs3") ? NtfsSecurityAttribute : NtfsAclAttribute;
}

// How much locate() must know. A read or write on NTFS needs only the device (it never changes,
// so the kernel's cached attributes will do: no round trip to a FUSE volume); a POSIX-derived
// descriptor needs current attributes; walks up to the volume's root need the mount that holds
// the path.
enum class Need
{
    Read, // also enough to write: the device says where the descriptor goes
    Mount,
};

bool cachedStat(const QByteArray& path, struct stat* st)
{
    struct statx sx;
    if (::statx(AT_FDCWD, path.constData(), AT_STATX_DONT_SYNC, STATX_TYPE | STATX_MODE, &sx) != 0)
        return false;
    *st = {};
    st->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st->st_mode = sx.stx_mode;
    return true;
}

// Stat calls follow links, as the attribute calls do, so the device they report is the one whose
// attribute is read; the kind of file system comes from the mount table by that device, without
// resolving the path (on a FUSE volume every step of a resolution is a round trip).
WinError locate(const QString& path, Target* t, Need need = Need::Read)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return ERROR_INVALID_NAME;
    t->path = QFile::encodeName(path);
    t->name = path;
    if (need == Need::Read && cachedStat(t->path, &t->st)) {
        if (const auto entry = volumes::mountEntryOfDevice(t->st.st_dev)) {
            setKind(t, *entry);
            if (t->ntfs)
                return ERROR_SUCCESS;
        }
    }
    if (::stat(t->path.constData(), &t->st) != 0)
        return errorForPath(errno, t->path);
    if (need != Need::Mount) {
        if (const auto entry = volumes::mountEntryOfDevice(t->st.st_dev)) {
            setKind(t, *entry);
            return ERROR_SUCCESS;
        }
    }
    if (const auto entry = volumes::mountEntryOf(path)) {
        setKind(t, *entry);
        t->mountId = entry->mountId;
        t->mountPoint = entry->mountPoint;
    }
    return ERROR_SUCCESS;
}

// Descriptors are at most 64 KiB (the largest attribute value the kernel passes), so one read
// into a buffer of that size gets nearly every descriptor in a single round trip.
constexpr size_t OneShotSize = 64 * 1024;

// Reads the attribute whole. First one read into a 64 KiB buffer; when that fails in a way that
// can mean "too small" or "absent" (EIO on ntfs-3g, ENODATA on ntfs3, ERANGE) the careful way
// decides: size query first, then the read, retried a few times in case the descriptor grew in
// between. *absent is set when the object has no stored descriptor (ntfs3: ENOENT on an existing
// file, ENODATA on the size query).
WinError readAttribute(const Target& t, QByteArray* bytes, bool* absent)
{
    *absent = false;
    {
        thread_local std::vector<char> buffer(OneShotSize);
        const ssize_t got =
            ::getxattr(t.path.constData(), t.attribute, buffer.data(), buffer.size());
        if (got > 0) {
            *bytes = QByteArray(buffer.data(), got);
            return ERROR_SUCCESS;
        }
        const int e = errno;
        if (got < 0 && e != EIO && e != ERANGE && e != ENODATA && e != ENOENT && e != E2BIG)
            return errorForPath(e, t.path);
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(t.path.constData(), t.attribute, nullptr, 0);
        if (size < 0) {
            const int e = errno;
            if (e == ENODATA || (e == ENOENT && ::access(t.path.constData(), F_OK) == 0)) {
                *absent = true;
                return ERROR_SUCCESS;
            }
            return errorForPath(e, t.path);
        }
        bytes->resize(size);
        if (size == 0) {
            *absent = true;
            return ERROR_SUCCESS;
        }
        const ssize_t got = ::getxattr(t.path.constData(), t.attribute, bytes->data(), size);
        if (got >= 0) {
            bytes->resize(got);
            return ERROR_SUCCESS;
        }
        const int e = errno;
        if (e != EIO && e != ERANGE && e != ENODATA)
            return errorForPath(e, t.path);
    }
    return ERROR_IO_DEVICE;
}

WinError readStored(const Target& t, SecurityDescriptor* sd)
{
    if (!t.ntfs) {
        *sd = posixDescriptor(t.st.st_uid, t.st.st_gid, t.st.st_mode, S_ISDIR(t.st.st_mode));
        return ERROR_SUCCESS;
    }
    QByteArray bytes;
    bool absent = false;
    if (const WinError err = readAttribute(t, &bytes, &absent); err != ERROR_SUCCESS)
        return err;
    if (absent) {
        *sd = SecurityDescriptor();
        return ERROR_SUCCESS;
    }
    const auto parsed = SecurityDescriptor::fromBytes(bytes);
    if (!parsed) {
        qCWarning(lcSecurity) << "unreadable security descriptor stored for" << t.name;
        return ERROR_INVALID_SECURITY_DESCR;
    }
    *sd = *parsed;
    return ERROR_SUCCESS;
}

// Whether a write sets the DACL (then stored as Windows stores it) or only other parts.
enum class DaclWrite
{
    Stored,
    Kept,
};

// setxattr, through the write hook tests use to make writes fail.
int setAttribute(const Target& t, const QByteArray& bytes)
{
    DescriptorWriteHook* hook = descriptorWriteHook();
    int e = hook ? hook->beforeWrite(t.name, bytes) : 0;
    // No XATTR_CREATE / XATTR_REPLACE: ntfs-3g refuses them.
    if (e == 0 && ::setxattr(t.path.constData(), t.attribute, bytes.constData(),
                             size_t(bytes.size()), 0) != 0)
        e = errno;
    if (hook)
        hook->afterWrite(t.name, e);
    return e;
}

WinError writeStored(const Target& t, SecurityDescriptor sd, DaclWrite daclWrite)
{
    if (!t.ntfs)
        return ERROR_NOT_SUPPORTED;
    // ntfs-3g refuses a descriptor without owner or group; an object that had none gets the ones
    // its POSIX owner stands for.
    if (!sd.owner() || !sd.group()) {
        struct stat st;
        if (::stat(t.path.constData(), &st) != 0)
            return errorForPath(errno, t.path);
        if (!sd.owner())
            sd.setOwner(accounts::sidForUid(st.st_uid));
        if (!sd.group())
            sd.setGroup(accounts::sidForGid(st.st_gid));
    }
    if (daclWrite == DaclWrite::Stored && sd.daclState() == DaclState::Present &&
        needsStoredForm(sd.dacl())) {
        const quint16 control = sd.control();
        sd.setDacl(storedForm(sd.dacl()));
        sd.setControl(control);
    }
    const QByteArray bytes = sd.bytes();
    if (bytes.isEmpty())
        return ERROR_INVALID_ACL;
    if (const int e = setAttribute(t, bytes); e != 0) {
        const WinError err = e == EINVAL ? ERROR_INVALID_SECURITY_DESCR : errorForPath(e, t.path);
        qCWarning(lcSecurity) << "writing the security descriptor of" << t.name
                              << "failed:" << winErrorName(err) << "errno" << e;
        return err;
    }
    qCDebug(lcSecurity).nospace() << "descriptor written to " << t.name << ": " << bytes.size()
                                  << " bytes, control 0x" << Qt::hex << sd.control() << ", "
                                  << bytes.toHex();
    return ERROR_SUCCESS;
}

// Reads an object's descriptor and tells where it lives. The first step asks for ntfs-3g's
// attribute straight away: an answer both says the volume is ntfs-3g and gives the bytes, with no
// stat of the path before it (on a FUSE volume every path walk costs round trips). Anything else
// (ntfs3, other file systems, errors) goes the careful way through locate().
// name: the object's path for messages when path names an open descriptor.
WinError readLocated(const QString& path, Target* t, SecurityDescriptor* sd,
                     const QString& name = QString())
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return ERROR_INVALID_NAME;
    t->path = QFile::encodeName(path);
    t->name = name.isEmpty() ? path : name;
    {
        thread_local std::vector<char> buffer(OneShotSize);
        const ssize_t got =
            ::getxattr(t->path.constData(), NtfsAclAttribute, buffer.data(), buffer.size());
        if (got > 0) {
            if (const auto parsed =
                    SecurityDescriptor::fromBytes(QByteArrayView(buffer.data(), got))) {
                t->ntfs = true;
                t->attribute = NtfsAclAttribute;
                *sd = *parsed;
                return ERROR_SUCCESS;
            }
        }
    }
    if (const WinError err = locate(path, t); err != ERROR_SUCCESS)
        return err;
    t->name = name.isEmpty() ? path : name;
    return readStored(*t, sd);
}

// Changes an object's descriptor: ntfs-3g takes only whole descriptors, so the stored one is read,
// changed and written back. change returns ERROR_SUCCESS to have the result written. Both go
// through one open descriptor of the object: the write reaches the object that was read, and the
// path is walked once (on a FUSE volume each step of a walk can cost a round trip).
template <typename Change>
WinError rewriteStored(const QString& path, DaclWrite daclWrite, Change change)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return ERROR_INVALID_NAME;
    const QByteArray encoded = QFile::encodeName(path);
    const UniqueFd object(::open(encoded.constData(), O_PATH | O_CLOEXEC));
    if (!object.isValid())
        return errorForPath(errno, encoded);
    Target t;
    SecurityDescriptor sd;
    if (const WinError err = readLocated(object.procPath(), &t, &sd, path); err != ERROR_SUCCESS)
        return err;
    if (!t.ntfs)
        return ERROR_NOT_SUPPORTED;
    if (const WinError err = change(sd); err != ERROR_SUCCESS)
        return err;
    return writeStored(t, sd, daclWrite);
}

// The parent folder's DACL when it lies on the same volume and is not the volume's root's
// parent; nothing (no error) when there is nothing to inherit from.
WinError parentDacl(const Target& child, const QString& path, std::optional<Acl>* dacl)
{
    dacl->reset();
    const QString clean = QDir::cleanPath(path);
    if (clean == child.mountPoint)
        return ERROR_SUCCESS;
    const QString parent = paths::parentFolder(clean);
    if (parent.isEmpty())
        return ERROR_SUCCESS;
    Target pt;
    if (const WinError err = locate(parent, &pt, Need::Mount); err != ERROR_SUCCESS)
        return err;
    if (!pt.ntfs || pt.mountId != child.mountId)
        return ERROR_SUCCESS;
    SecurityDescriptor sd;
    if (const WinError err = readStored(pt, &sd); err != ERROR_SUCCESS)
        return err;
    if (sd.daclState() == DaclState::Present)
        *dacl = sd.dacl();
    return ERROR_SUCCESS;
}

} // namespace

SecurityDescriptor posixDescriptor(uid_t uid, gid_t gid, mode_t mode, bool isDirectory)
{
    const auto rights = [isDirectory](mode_t bits, bool isOwner) {
        quint32 m = 0;
        if (bits & 4)
            m |= FILE_GENERIC_READ;
        if (bits & 2)
            m |=
                FILE_GENERIC_WRITE | (isDirectory ? FILE_DELETE_CHILD : 0) | (isOwner ? DELETE : 0);
        if (bits & 1)
            m |= FILE_GENERIC_EXECUTE;
        if (isOwner)
            m |= READ_CONTROL | WRITE_DAC | WRITE_OWNER;
        return m;
    };
    const Sid owner = accounts::sidForUid(uid);
    const Sid group = accounts::sidForGid(gid);
    Acl acl;
    const struct
    {
        Sid sid;
        quint32 mask;
    } entries[] = {{owner, rights((mode >> 6) & 7, true)},
                   {group, rights((mode >> 3) & 7, false)},
                   {Sid::everyone(), rights(mode & 7, false)}};
    for (const auto& e : entries) {
        if (e.mask != 0)
            acl.append(Ace::allow(e.sid, e.mask));
    }
    SecurityDescriptor sd;
    sd.setOwner(owner);
    sd.setGroup(group);
    sd.setDacl(acl);
    sd.setControl(SE_SELF_RELATIVE | SE_DACL_PRESENT | SE_DACL_PROTECTED);
    return sd;
}

WinError readDescriptorAttribute(const QString& path, QByteArray* bytes)
{
    Target t;
    if (const WinError err = locate(path, &t); err != ERROR_SUCCESS)
        return err;
    if (!t.ntfs)
        return ERROR_NOT_SUPPORTED;
    bool absent = false;
    const WinError err = readAttribute(t, bytes, &absent);
    if (err == ERROR_SUCCESS && absent)
        bytes->clear();
    return err;
}

WinError writeDescriptorAttribute(const QString& path, QByteArrayView bytes)
{
    Target t;
    if (const WinError err = locate(path, &t); err != ERROR_SUCCESS)
        return err;
    if (!t.ntfs)
        return ERROR_NOT_SUPPORTED;
    if (::setxattr(t.path.constData(), t.attribute, bytes.data(), size_t(bytes.size()), 0) != 0)
        return errno == EINVAL ? ERROR_INVALID_SECURITY_DESCR : errorForPath(errno, t.path);
    return ERROR_SUCCESS;
}

WinError XattrSecurityServices::readDescriptor(const QString& path, SecurityDescriptor* sd)
{
    Target t;
    return readLocated(path, &t, sd);
}

WinError XattrSecurityServices::writeDescriptor(const QString& path, const SecurityDescriptor& sd)
{
    Target t;
    if (const WinError err = locate(path, &t); err != ERROR_SUCCESS)
        return err;
    return writeStored(t, sd, DaclWrite::Stored);
}

WinError XattrSecurityServices::readSecurity(const QString& path, SecurityDescriptor* descriptor)
{
    return readDescriptor(path, descriptor);
}

WinError XattrSecurityServices::writeSecurity(const QString& path,
                                              const SecurityDescriptor& descriptor)
{
    return writeDescriptor(path, descriptor);
}

WinError XattrSecurityServices::changeSecurity(const QString& path, const SecurityChange& change)
{
    return rewriteStored(path, DaclWrite::Stored, change);
}

WinError XattrSecurityServices::getFileDacl(const QString& path, QByteArray* descriptor)
{
    SecurityDescriptor sd;
    if (const WinError err = readDescriptor(path, &sd); err != ERROR_SUCCESS)
        return err;
    *descriptor = sd.daclPart().bytes();
    return ERROR_SUCCESS;
}

WinError XattrSecurityServices::setFileDacl(const QString& path, QByteArrayView descriptor)
{
    const auto given = SecurityDescriptor::fromBytes(descriptor);
    if (!given)
        return ERROR_INVALID_SECURITY_DESCR;
    return rewriteStored(path, DaclWrite::Stored, [&](SecurityDescriptor& sd) {
        sd.copyDaclFrom(*given);
        return ERROR_SUCCESS;
    });
}

WinError XattrSecurityServices::getOwner(const QString& path, Sid* owner)
{
    SecurityDescriptor sd;
    if (const WinError err = readDescriptor(path, &sd); err != ERROR_SUCCESS)
        return err;
    if (!sd.owner())
        return ERROR_INVALID_OWNER;
    *owner = *sd.owner();
    return ERROR_SUCCESS;
}

WinError XattrSecurityServices::setOwner(const QString& path, const Sid& owner)
{
    if (!owner.isValid())
        return ERROR_INVALID_SID;
    return rewriteStored(path, DaclWrite::Kept, [&](SecurityDescriptor& sd) {
        sd.setOwner(owner);
        return ERROR_SUCCESS;
    });
}

WinError XattrSecurityServices::getDaclAndGroup(const QString& path, SecurityDescriptor* out)
{
    SecurityDescriptor sd;
    if (const WinError err = readDescriptor(path, &sd); err != ERROR_SUCCESS)
        return err;
    *out = sd.daclPart();
    out->setGroup(sd.group());
    return ERROR_SUCCESS;
}

WinError XattrSecurityServices::setDacl(const QString& path, const Acl* dacl, quint32 info)
{
    Target t;
    if (const WinError err = locate(path, &t, Need::Mount); err != ERROR_SUCCESS)
        return err;
    if (!t.ntfs)
        return ERROR_NOT_SUPPORTED;
    SecurityDescriptor sd;
    if (const WinError err = readStored(t, &sd); err != ERROR_SUCCESS)
        return err;

    bool isProtected = sd.control() & SE_DACL_PROTECTED;
    if (info & PROTECTED_DACL_SECURITY_INFORMATION)
        isProtected = true;
    else if (info & UNPROTECTED_DACL_SECURITY_INFORMATION)
        isProtected = false;

    quint16 control = sd.control() & ~SE_DACL_CONTROL_BITS;
    if (isProtected) {
        if (dacl)
            sd.setDacl(*dacl);
        else
            sd.setNullDacl();
        control |= SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED;
    } else {
        std::optional<Acl> parent;
        if (const WinError err = parentDacl(t, path, &parent); err != ERROR_SUCCESS)
            return err;
        Acl merged;
        if (dacl) {
            merged.setRevision(dacl->revision());
            for (const Ace& ace : dacl->entries()) {
                if (!ace.isInherited())
                    merged.append(ace);
            }
        }
        if (parent) {
            const QList<Ace> inherited =
                inheritedEntries(*parent, S_ISDIR(t.st.st_mode), sd.owner().value_or(Sid()),
                                 sd.group().value_or(Sid()));
            merged.entries().append(inherited);
            if (parent->revision() > merged.revision())
                merged.setRevision(parent->revision());
        }
        // A null DACL stays null unless the parent gives the object something to inherit.
        if (!dacl && merged.isEmpty())
            sd.setNullDacl();
        else
            sd.setDacl(merged);
        control |= SE_DACL_PRESENT | SE_DACL_AUTO_INHERITED;
    }
    sd.setControl(control);
    return writeStored(t, sd, DaclWrite::Stored);
}

WinError XattrSecurityServices::getInheritanceSource(const QString& path, bool isContainer,
                                                     const Acl& acl, QStringList* sources)
{
    Target t;
    if (const WinError err = locate(path, &t, Need::Mount); err != ERROR_SUCCESS)
        return err;
    *sources = QStringList(acl.count());
    if (!t.ntfs)
        return ERROR_SUCCESS;

    Sid owner, group;
    {
        SecurityDescriptor own;
        if (readStored(t, &own) == ERROR_SUCCESS) {
            owner = own.owner().value_or(Sid());
            group = own.group().value_or(Sid());
        }
    }

    // Ancestors from the parent up to the volume's root, read as the walk needs them.
    QList<AncestorDacl> ancestors;
    const QString clean = QDir::cleanPath(path);
    const AncestorLookup ancestorAt = [&](qsizetype level) -> const AncestorDacl* {
        while (ancestors.size() <= level) {
            const QString below = ancestors.isEmpty() ? clean : ancestors.last().path;
            if (below == t.mountPoint || below == QLatin1String("/"))
                return nullptr;
            const QString folder = paths::parentFolder(below);
            Target at;
            if (locate(folder, &at, Need::Mount) != ERROR_SUCCESS || !at.ntfs ||
                at.mountId != t.mountId)
                return nullptr;
            AncestorDacl a{folder, std::nullopt};
            SecurityDescriptor sd;
            if (readStored(at, &sd) == ERROR_SUCCESS && sd.daclState() == DaclState::Present)
                a.dacl = sd.dacl();
            ancestors.append(a);
        }
        return &ancestors[level];
    };
    *sources = inheritanceSources(acl, isContainer, owner, group, ancestorAt);
    return ERROR_SUCCESS;
}

WinError XattrSecurityServices::lookupAccountName(const QString& name, Account* account)
{
    return accounts::lookupName(name, account);
}

WinError XattrSecurityServices::lookupAccountSid(const Sid& sid, Account* account)
{
    return accounts::lookupSid(sid, account);
}

QList<Account> XattrSecurityServices::knownAccounts()
{
    return accounts::all();
}

CurrentUser XattrSecurityServices::currentUser()
{
    return zal::currentUser();
}

WinError XattrSecurityServices::enablePrivilege(Privilege privilege, bool on)
{
    return ProcessToken::instance().enable(privilege, on);
}

bool XattrSecurityServices::isPrivilegeEnabled(Privilege privilege)
{
    return ProcessToken::instance().isEnabled(privilege);
}

} // namespace zal
