#pragma once

#include <QString>
#include <cstdint>

namespace zal {

// What the logged-on user may do with an object, as the lists show it.
enum class AccessState : int
{
    Allowed = 0,
    ReadOnly = 1,
    Denied = 2,
};

// Bits the allowed mask must hold for Allowed rather than Read Only: read, write, append,
// extended attributes, execute, attributes, read permissions, synchronize.
constexpr std::uint32_t kAllowedStateMask = 0x1201BF;
// The one bit that decides Denied.
constexpr std::uint32_t kReadDataBit = 0x1;

// Classifies the effective masks of an entry list whose DACL was readable and not null.
constexpr AccessState ClassifyMasks(std::uint32_t allowed, std::uint32_t denied)
{
    if (!(allowed & kReadDataBit) || (denied & kReadDataBit))
        return AccessState::Denied;
    if ((allowed & kAllowedStateMask) == kAllowedStateMask)
        return AccessState::Allowed;
    return AccessState::ReadOnly;
}

} // namespace zal
