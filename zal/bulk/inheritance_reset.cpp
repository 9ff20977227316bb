#include "zal/bulk/inheritance_reset.h"

#include "zal/bulk/child_descriptors.h"
#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"
#include "zal/platform/volumes.h"
#include "zal/security/engine_notices.h"
#include "zal/security/ownership.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace zal::bulk {
namespace {

// The DACL the object inherits from: its parent folder's, when the parent is on the same volume.
// False when that parent's descriptor can't be read.
bool ParentDacl(const QString& path, const struct stat& own, std::optional<Acl>* dacl)
{
    dacl->reset();
    const QString clean = QDir::cleanPath(path);
    if (clean == QLatin1String("/") || volumes::isMountPoint(clean))
        return true;
    const QString parent = clean.left(qMax(qsizetype(1), clean.lastIndexOf(QLatin1Char('/'))));
    struct stat st;
    if (::stat(QFile::encodeName(parent).constData(), &st) != 0)
        return false;
    if (st.st_dev != own.st_dev)
        return true;
    SecurityDescriptor sd;
    if (securityServices().readSecurity(parent, &sd) != ERROR_SUCCESS)
        return false;
    if (sd.daclState() == DaclState::Present)
        *dacl = sd.dacl();
    return true;
}

} // namespace

bool ResetInheritance(const QString& path)
{
    struct stat own;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &own) != 0)
        return false;
    const std::optional<Sid> administrators = OwnerSidForName(QStringLiteral("Administrators"));
    if (!administrators)
        return false;
    // Setting another account as owner needs the restore privilege, which stays on once enabled.
    if (!EnablePrivilege(QStringLiteral("SeRestorePrivilege"), true))
        ShowEngineNotice(QString::fromUtf16(kNotAdministratorNotice));

    SecurityServices& services = securityServices();
    SecurityDescriptor current;
    std::optional<Acl> parent;
    if (services.readSecurity(path, &current) != ERROR_SUCCESS || !ParentDacl(path, own, &parent))
        return false;
    const SecurityDescriptor next =
        InheritingDescriptor(current, parent, S_ISDIR(own.st_mode), administrators);
    const WinError error = services.writeSecurity(path, next);
    qCDebug(lcSecurity) << "inheritance reset:" << path << winErrorName(error);
    return error == ERROR_SUCCESS;
}

} // namespace zal::bulk
