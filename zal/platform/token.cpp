/*
 * Maps the two ownership privileges to Linux capabilities by name and by number, and keeps a
 * process-wide pair of enabled flags for them. ProcessToken::enable asks the capability probe
 * before it sets a flag, and one mutex guards the flags.
 */
#include "zal/platform/token.h"

#include "zal/platform/logging.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zal {

std::optional<Privilege> privilegeFromName(QStringView name)
{
    if (name.compare(u"SeTakeOwnershipPrivilege", Qt::CaseInsensitive) == 0)
        return Privilege::TakeOwnership;
    if (name.compare(u"SeRestorePrivilege", Qt::CaseInsensitive) == 0)
        return Privilege::Restore;
    return std::nullopt;
}

QString privilegeName(Privilege privilege)
{
    return privilege == Privilege::TakeOwnership ? QStringLiteral("SeTakeOwnershipPrivilege")
                                                 : QStringLiteral("SeRestorePrivilege");
}

int capabilityFor(Privilege privilege)
{
    return privilege == Privilege::TakeOwnership ? CAP_FOWNER : CAP_CHOWN;
}

bool hasEffectiveCapability(int capability)
{
    // The kernel's answer covers two 32-bit words, so only capabilities 0 to 63 can be looked up;
    // any other number counts as absent.
    if (capability < 0 || capability >= 64)
        return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // Example: capability 35 is bit 3 of data[1]. The pid of 0 in the header asks about the
    // calling thread.
    return data[capability / 32].effective & (1u << (capability % 32));
}

ProcessToken::ProcessToken(CapabilityProbe probe)
    : m_probe(probe ? std::move(probe) : CapabilityProbe(hasEffectiveCapability))
{}

ProcessToken& ProcessToken::instance()
{
    static ProcessToken token;
    return token;
}

WinError ProcessToken::enable(Privilege privilege, bool on)
{
    // The probe runs outside the lock, and turning a privilege off needs no capability.
    if (on && !isHeld(privilege)) {
        qCDebug(lcSecurity) << "cannot enable" << privilegeName(privilege)
                            << ": the process lacks capability" << capabilityFor(privilege);
        return ERROR_PRIVILEGE_NOT_HELD;
    }
    std::lock_guard lock(m_mutex);
    m_enabled[int(privilege)] = on;
    qCDebug(lcSecurity) << privilegeName(privilege) << (on ? "enabled" : "disabled");
    return ERROR_SUCCESS;
}

bool ProcessToken::isEnabled(Privilege privilege) const
{
    std::lock_guard lock(m_mutex);
    return m_enabled[int(privilege)];
}

bool ProcessToken::isHeld(Privilege privilege) const
{
    return m_probe(capabilityFor(privilege));
}

void ProcessToken::reset()
{
    std::lock_guard lock(m_mutex);
    m_enabled[0] = m_enabled[1] = false;
}

} // namespace zal
