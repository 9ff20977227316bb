/*
 * Builds the numeric part of an AceRecord from one stored entry's type, flags and mask.
 */
#include "zal/security/ace_record.h"

#include "zal/security/access_rights.h"

namespace zal {

AceRecord MakeAceRecord(std::uint8_t aceType, std::uint8_t aceFlags, std::uint32_t mask)
{
    AceRecord record;
    record.inherited = (aceFlags & INHERITED_ACE) ? 1 : 0;
    record.aceType = aceType;
    // Example: flags 0x13 (inherited plus both inherit flags) gives inherited 1 and applyTo 0x03.
    record.applyTo = aceFlags & static_cast<std::uint8_t>(~INHERITED_ACE);
    // Any other type leaves both masks at 0.
    if (aceType == ACCESS_ALLOWED_ACE_TYPE)
        record.allowMask = ExpandGenericRights(mask);
    else if (aceType == ACCESS_DENIED_ACE_TYPE)
        record.denyMask = ExpandGenericRights(mask);
    return record;
}

} // namespace zal
