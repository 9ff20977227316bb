#include "zal/security/ownership.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"
#include "zal/platform/token.h"
#include "zal/security/engine_notices.h"

#include <QFileInfo>
#include <mutex>
#include <optional>

namespace zal {
namespace {

// The take-ownership privilege belongs to the one process token, while owner changes run on the
// user-interface thread and on workers at once. Each change holds a share of it: the first share
// switches it on, and only the last one to end switches it off, so one change never loses the
// privilege between enabling it and writing the owner because another change ended.
std::mutex g_shareMutex;
int g_takeOwnershipShares = 0;

class TakeOwnershipShare
{
public:
    TakeOwnershipShare()
    {
        std::lock_guard lock(g_shareMutex);
        ++g_takeOwnershipShares;
        // Enabled by every change, so the notice shows for each one that runs without the right.
        m_enabled = EnablePrivilege(QStringLiteral("SeTakeOwnershipPrivilege"), true);
    }
    ~TakeOwnershipShare()
    {
        std::lock_guard lock(g_shareMutex);
        if (--g_takeOwnershipShares == 0)
            EnablePrivilege(QStringLiteral("SeTakeOwnershipPrivilege"), false);
    }
    bool enabled() const { return m_enabled; }

    TakeOwnershipShare(const TakeOwnershipShare&) = delete;
    TakeOwnershipShare& operator=(const TakeOwnershipShare&) = delete;

private:
    bool m_enabled = false;
};

bool PathExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool WriteOwner(const QString& path, const Sid& owner)
{
    OwnerChangePrivileges privileges;
    const WinError error = securityServices().setOwner(path, owner);
    if (error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "owner of" << path << "not set to" << owner.toString() << ":"
                            << winErrorName(error);
        return false;
    }
    qCDebug(lcSecurity) << "owner of" << path << "set to" << owner.toString();
    return true;
}

// The share held by the OwnerChangePrivileges alive on this thread (they nest).
thread_local std::optional<TakeOwnershipShare> t_share;
thread_local int t_depth = 0;

} // namespace

OwnerChangePrivileges::OwnerChangePrivileges()
{
    if (t_depth++ > 0)
        return;
    t_share.emplace();
    if (!t_share->enabled())
        ShowEngineNotice(QString::fromUtf16(kNotAdministratorNotice));
    // The restore privilege stays on for the rest of the process once enabled.
    if (!EnablePrivilege(QStringLiteral("SeRestorePrivilege"), true))
        ShowEngineNotice(QString::fromUtf16(kNotAdministratorNotice));
}

OwnerChangePrivileges::~OwnerChangePrivileges()
{
    if (--t_depth == 0)
        t_share.reset();
}

std::optional<Sid> OwnerSidForName(const QString& trusteeName)
{
    // The service account is found only with its domain; the bare name is what owners read as.
    const QString name = trusteeName == QLatin1String("TrustedInstaller")
                             ? QStringLiteral("NT Service\\TrustedInstaller")
                             : trusteeName;
    return LookupTrusteeSid(name);
}

bool TakeOwnership(const QString& path, const QString& trusteeName)
{
    if (!PathExists(path))
        return false;
    const std::optional<Sid> sid = OwnerSidForName(trusteeName);
    if (!sid)
        return false;
    return WriteOwner(path, *sid);
}

bool TakeOwnershipBySid(const QString& path, const Sid& owner)
{
    if (!PathExists(path) || !owner.isValid())
        return false;
    return WriteOwner(path, owner);
}

bool EnablePrivilege(const QString& privilegeName, bool enable)
{
    const std::optional<Privilege> privilege = privilegeFromName(privilegeName);
    if (!privilege) {
        qCDebug(lcSecurity) << "no such privilege:" << privilegeName;
        return false;
    }
    return securityServices().enablePrivilege(*privilege, enable) == ERROR_SUCCESS;
}

std::optional<Sid> LookupTrusteeSid(const QString& trusteeName)
{
    Account account;
    const WinError error = securityServices().lookupAccountName(trusteeName, &account);
    if (error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "trustee" << trusteeName << "not found:" << winErrorName(error);
        return std::nullopt;
    }
    return account.sid;
}

} // namespace zal
