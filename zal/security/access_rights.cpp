/*
 * Maps the fourteen right positions to their display names and masks, and widens generic access
 * bits into the specific bits they stand for.
 */
#include "zal/security/access_rights.h"

#include "zal/platform/security_descriptor.h"
#include "zal/res/string_table.h"

namespace zal {

AccessRight AccessRightAt(int position)
{
    if (position < 0 || position >= kAccessRightCount)
        return {};
    // The name is field position of string 185, so that text and kAccessRightMasks must keep the
    // same order.
    return {LoadResStringField(StringId::AccessRightNames, position), kAccessRightMasks[position]};
}

std::uint32_t ExpandGenericRights(std::uint32_t mask)
{
    std::uint32_t expanded = mask;
    // GENERIC_ALL adds exactly kFullControlMask.
    if (mask & GENERIC_ALL)
        expanded |= 0xF01FF;
    if (mask & GENERIC_READ)
        expanded |= 0x20089;
    if (mask & GENERIC_WRITE)
        expanded |= 0x116;
    if (mask & GENERIC_EXECUTE)
        expanded |= 0x200A9;
    return expanded;
}

} // namespace zal
