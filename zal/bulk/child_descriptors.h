#pragma once

#include "zal/platform/acl.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/sid.h"

#include <optional>

namespace zal::bulk {

// The descriptor an object gets when its explicit entries are dropped and it inherits again:
// owner (newOwner when given), group and SACL of current; a DACL of only the entries parentDacl
// passes on to an object of this kind (an empty list when the parent has no DACL list);
// SE_DACL_PROTECTED cleared, SE_DACL_AUTO_INHERITED set.
SecurityDescriptor InheritingDescriptor(const SecurityDescriptor& current,
                                        const std::optional<Acl>& parentDacl, bool isContainer,
                                        const std::optional<Sid>& newOwner = std::nullopt);

// current with the DACL (null, absent or a list, byte for byte) and the DACL control bits of
// source; owner, group and SACL stay.
SecurityDescriptor CopiedDaclDescriptor(const SecurityDescriptor& current,
                                        const SecurityDescriptor& source);

} // namespace zal::bulk
