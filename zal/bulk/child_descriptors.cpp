/*
 * Builds replacement security descriptors from an object's current one, keeping its group and
 * SACL. InheritingDescriptor drops the explicit DACL entries in favour of those the parent passes
 * on, and can change the owner. CopiedDaclDescriptor takes the DACL and its control bits from
 * another descriptor.
 */
#include "zal/bulk/child_descriptors.h"

#include "zal/platform/xattr_security.h"

namespace zal::bulk {

SecurityDescriptor InheritingDescriptor(const SecurityDescriptor& current,
                                        const std::optional<Acl>& parentDacl, bool isContainer,
                                        const std::optional<Sid>& newOwner)
{
    SecurityDescriptor sd = current;
    if (newOwner)
        sd.setOwner(newOwner);
    Acl dacl;
    if (parentDacl) {
        // CREATOR OWNER stands for the owner the object ends with.
        dacl.entries() = inheritedEntries(*parentDacl, isContainer, sd.owner().value_or(Sid()),
                                          sd.group().value_or(Sid()));
        // The revision is at least ACL_REVISION, or the parent's if that is higher.
        dacl.setRevision(qMax(ACL_REVISION, parentDacl->revision()));
    }
    sd.setDacl(dacl);
    // All DACL control bits of current are cleared, protection included, and then present and
    // auto-inherited are set; other control bits stay as they were.
    sd.setControl(quint16((current.control() & ~SE_DACL_CONTROL_BITS) | SE_DACL_PRESENT |
                          SE_DACL_AUTO_INHERITED));
    return sd;
}

SecurityDescriptor CopiedDaclDescriptor(const SecurityDescriptor& current,
                                        const SecurityDescriptor& source)
{
    SecurityDescriptor sd = current;
    sd.copyDaclFrom(source);
    return sd;
}

} // namespace zal::bulk
