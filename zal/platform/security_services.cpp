/*
 * Provides the read-change-write helper and picks the process-wide services: a pointer installed
 * by setSecurityServices(), or else the real attribute-backed implementation.
 */
#include "zal/platform/security_services.h"

#include "zal/platform/xattr_security.h"

#include <atomic>

namespace zal {

namespace {
// The release store pairs with the acquire load, so a thread that sees a new pointer also sees the
// object it points to.
std::atomic<SecurityServices*> g_services{nullptr};
}

WinError SecurityServices::changeSecurity(const QString& path, const SecurityChange& change)
{
    SecurityDescriptor sd;
    if (const WinError err = readSecurity(path, &sd); err != ERROR_SUCCESS)
        return err;
    // change edits sd in place. If it fails, nothing is written and the object keeps what was
    // read.
    if (const WinError err = change(sd); err != ERROR_SUCCESS)
        return err;
    return writeSecurity(path, sd);
}

SecurityServices& realSecurityServices()
{
    // The function-local static is built on first use; C++ makes that initialisation thread-safe.
    static XattrSecurityServices services;
    return services;
}

SecurityServices& securityServices()
{
    SecurityServices* s = g_services.load(std::memory_order_acquire);
    return s ? *s : realSecurityServices();
}

void setSecurityServices(SecurityServices* services)
{
    g_services.store(services, std::memory_order_release);
}

} // namespace zal
