#include "zal/security/access_rights.h"

#include "zal/res/string_table.h"

namespace zal {

AccessRight AccessRightAt(int position)
{
    if (position < 0 || position >= kAccessRightCount)
        return {};
    return {LoadResStringField(StringId::AccessRightNames, position), kAccessRightMasks[position]};
}

std::uint32_t ExpandGenericRights(std::uint32_t mask)
{
    std::uint32_t expanded = mask;
    if (mask & kGenericAll)
        expanded |= 0xF01FF;
    if (mask & kGenericRead)
        expanded |= 0x20089;
    if (mask & kGenericWrite)
        expanded |= 0x116;
    if (mask & kGenericExecute)
        expanded |= 0x200A9;
    return expanded;
}

} // namespace zal
