/*
 * Translates errno values into Windows error codes, chooses between file-not-found and
 * path-not-found by checking whether the parent directory exists, and gives codes printable names
 * for logging.
 */
#include "zal/platform/win_error.h"

#include <QByteArray>
#include <cerrno>
#include <sys/stat.h>

namespace zal {

WinError winErrorFromErrno(int e)
{
    // Any errno that is not listed falls through to ERROR_IO_DEVICE.
    switch (e) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    // EPERM and EACCES both become access denied, so the two cannot be told apart afterwards.
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    // Where EOPNOTSUPP and ENOTSUP share one value, the guard keeps the case labels from
    // colliding.
    case ENOTSUP:
#if EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
    case ENOSYS:
    // ENODATA, which getxattr reports for an absent attribute, counts as not supported.
    case ENODATA:
        return ERROR_NOT_SUPPORTED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    // Both a full disk and an exceeded quota become ERROR_DISK_FULL.
    case EDQUOT:
        return ERROR_DISK_FULL;
    // ERANGE, a buffer too small for the answer, maps to the Windows buffer error.
    case ERANGE:
        return ERROR_INSUFFICIENT_BUFFER;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
        return ERROR_BUSY;
    case EISDIR:
        return ERROR_DIRECTORY;
    // Too many symbolic links in a path is reported as an invalid name.
    case ELOOP:
        return ERROR_INVALID_NAME;
    default:
        return ERROR_IO_DEVICE;
    }
}

WinError winErrorForMissingPath(const char* path)
{
    QByteArray p(path);
    // Trailing slashes are dropped, but a lone "/" is kept. Example: "/a/b/" becomes "/a/b" with
    // parent "/a", and "/x" has parent "/".
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf('/');
    // A name with no slash is judged without touching the file system.
    if (slash < 0)
        return ERROR_FILE_NOT_FOUND;
    const QByteArray parent = slash == 0 ? QByteArray("/") : p.left(slash);
    struct stat st;
    // stat follows symbolic links, so a link to a directory counts as an existing parent. A
    // missing parent, or one that is not a directory, gives ERROR_PATH_NOT_FOUND.
    if (::stat(parent.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

const char* winErrorName(WinError error)
{
    // Returns static literals and never null. Any code without a case gives "ERROR_UNKNOWN".
    switch (error) {
    case ERROR_SUCCESS:
        return "ERROR_SUCCESS";
    case ERROR_FILE_NOT_FOUND:
        return "ERROR_FILE_NOT_FOUND";
    case ERROR_PATH_NOT_FOUND:
        return "ERROR_PATH_NOT_FOUND";
    case ERROR_ACCESS_DENIED:
        return "ERROR_ACCESS_DENIED";
    case ERROR_NOT_ENOUGH_MEMORY:
        return "ERROR_NOT_ENOUGH_MEMORY";
    case ERROR_WRITE_PROTECT:
        return "ERROR_WRITE_PROTECT";
    case ERROR_NOT_SUPPORTED:
        return "ERROR_NOT_SUPPORTED";
    case ERROR_FILE_EXISTS:
        return "ERROR_FILE_EXISTS";
    case ERROR_INVALID_PARAMETER:
        return "ERROR_INVALID_PARAMETER";
    case ERROR_DISK_FULL:
        return "ERROR_DISK_FULL";
    case ERROR_INSUFFICIENT_BUFFER:
        return "ERROR_INSUFFICIENT_BUFFER";
    case ERROR_INVALID_NAME:
        return "ERROR_INVALID_NAME";
    case ERROR_DIR_NOT_EMPTY:
        return "ERROR_DIR_NOT_EMPTY";
    case ERROR_BUSY:
        return "ERROR_BUSY";
    case ERROR_ALREADY_EXISTS:
        return "ERROR_ALREADY_EXISTS";
    case ERROR_FILENAME_EXCED_RANGE:
        return "ERROR_FILENAME_EXCED_RANGE";
    case ERROR_NO_MORE_ITEMS:
        return "ERROR_NO_MORE_ITEMS";
    case ERROR_DIRECTORY:
        return "ERROR_DIRECTORY";
    case ERROR_IO_DEVICE:
        return "ERROR_IO_DEVICE";
    case ERROR_NOT_ALL_ASSIGNED:
        return "ERROR_NOT_ALL_ASSIGNED";
    case ERROR_INVALID_OWNER:
        return "ERROR_INVALID_OWNER";
    case ERROR_NO_SUCH_PRIVILEGE:
        return "ERROR_NO_SUCH_PRIVILEGE";
    case ERROR_PRIVILEGE_NOT_HELD:
        return "ERROR_PRIVILEGE_NOT_HELD";
    case ERROR_NONE_MAPPED:
        return "ERROR_NONE_MAPPED";
    case ERROR_INVALID_ACL:
        return "ERROR_INVALID_ACL";
    case ERROR_INVALID_SID:
        return "ERROR_INVALID_SID";
    case ERROR_INVALID_SECURITY_DESCR:
        return "ERROR_INVALID_SECURITY_DESCR";
    default:
        return "ERROR_UNKNOWN";
    }
}

} // namespace zal
