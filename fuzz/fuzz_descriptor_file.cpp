// Descriptor files to import: whatever the check accepts parses as a descriptor.
#include "fuzz_check.h"
#include "zal/advanced/descriptor_file.h"
#include "zal/platform/security_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!zal::IsDescriptorFile(input))
        return 0;
    FUZZ_CHECK(zal::SecurityDescriptor::fromBytes(input).has_value());
    return 0;
}
