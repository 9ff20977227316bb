/*
 * Turns SIDs into account names through the shared security services, both for an object's owner
 * and for any DACL trustee. The owner lookups log the reason and return empty on failure.
 * SidToAccountName instead falls back to the SID's string form, so a list row is never left
 * without a name.
 */
#include "zal/security/account_names.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"

namespace zal {

QString GetOwnerName(const QString& path)
{
    SecurityServices& services = securityServices();
    Sid owner;
    // A failed owner read is only logged at debug level; the caller just sees an empty name.
    if (const WinError error = services.getOwner(path, &owner); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "owner of" << path << "unreadable:" << winErrorName(error);
        return {};
    }
    return OwnerAccountName(owner);
}

QString OwnerAccountName(const Sid& owner)
{
    Account account;
    if (const WinError error = securityServices().lookupAccountSid(owner, &account);
        error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "owner" << owner.toString() << "has no name:" << winErrorName(error);
        return {};
    }
    return account.name;
}

QString SidToAccountName(const Sid& sid)
{
    Account account;
    if (securityServices().lookupAccountSid(sid, &account) == ERROR_SUCCESS)
        return account.name;
    return sid.toString();
}

} // namespace zal
