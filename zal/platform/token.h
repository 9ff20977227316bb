#pragma once

#include "zal/platform/win_error.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <mutex>
#include <optional>

namespace zal {

// The two privileges ZAL switches on around owner changes, and the Linux capability each stands
// for: SeTakeOwnershipPrivilege = CAP_FOWNER, SeRestorePrivilege = CAP_CHOWN.
enum class Privilege
{
    TakeOwnership,
    Restore
};

// "SeTakeOwnershipPrivilege" / "SeRestorePrivilege" (case-insensitive) to the enumeration.
std::optional<Privilege> privilegeFromName(QStringView name);
QString privilegeName(Privilege privilege);
int capabilityFor(Privilege privilege); // CAP_FOWNER / CAP_CHOWN

// The process token's privilege state. Enabling fails (ERROR_PRIVILEGE_NOT_HELD) only when the
// calling thread lacks the capability the privilege stands for; disabling always succeeds. The
// state is process-wide and thread-safe.
class ProcessToken
{
public:
    using CapabilityProbe = std::function<bool(int capability)>;

    // probe answers whether the process holds a capability in its effective set; the default one
    // asks the kernel (capget).
    explicit ProcessToken(CapabilityProbe probe = {});

    // The one token of the process.
    static ProcessToken& instance();

    WinError enable(Privilege privilege, bool on);
    bool isEnabled(Privilege privilege) const;
    bool isHeld(Privilege privilege) const;
    // Turns both privileges off again (tests).
    void reset();

private:
    CapabilityProbe m_probe;
    mutable std::mutex m_mutex;
    bool m_enabled[2] = {false, false};
};

// Whether the calling thread has capability in its effective set (capget).
bool hasEffectiveCapability(int capability);

} // namespace zal
