/*
 * Loads the three built-in default descriptors from the resource data once and hands the same set
 * to every caller.
 */
#include "zal/security/default_descriptors.h"

#include "zal/res/default_descriptors.h"

namespace zal {

const DefaultDescriptorSet& DefaultDescriptors()
{
    // A function-local static, so the resource data is loaded only on the first call.
    static const DefaultDescriptorSet set{
        LoadResData(RcDataId::RootDescriptor).toByteArray(),
        LoadResData(RcDataId::SystemFolderDescriptor).toByteArray(),
        LoadResData(RcDataId::WindowsDriveRootDescriptor).toByteArray(),
    };
    return set;
}

} // namespace zal
