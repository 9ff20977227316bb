/*
 * Records an object's owner and DACL bytes before a writer changes them, and writes back whatever
 * could be read, DACL first, then owner.
 */
#include "zal/security/saved_security.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"
#include "zal/security/ownership.h"

namespace zal {

void SavedSecurity::readOwner(const QString& path)
{
    Sid owner;
    // A failed read drops any earlier owner, so restoreOwner then does nothing.
    if (securityServices().getOwner(path, &owner) == ERROR_SUCCESS)
        m_owner = owner;
    else
        m_owner.reset();
}

bool SavedSecurity::readDacl(const QString& path)
{
    // Cleared first, so a failed read leaves empty bytes, which restore skips.
    m_dacl.clear();
    return securityServices().getFileDacl(path, &m_dacl) == ERROR_SUCCESS;
}

void SavedSecurity::restore(const QString& path) const
{
    if (!m_dacl.isEmpty()) {
        const WinError error = securityServices().setFileDacl(path, m_dacl);
        qCWarning(lcSecurity) << "DACL of" << path
                              << "put back after a failed write:" << winErrorName(error);
    }
    restoreOwner(path);
}

void SavedSecurity::restoreOwner(const QString& path) const
{
    if (m_owner)
        TakeOwnershipBySid(path, *m_owner);
}

} // namespace zal
