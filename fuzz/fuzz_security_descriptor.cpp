// A self-relative descriptor as read from a volume, a backup or an imported file: parse, write
// back, parse again to the same value.
#include "fuzz_check.h"
#include "zal/platform/security_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto sd = zal::SecurityDescriptor::fromBytes(input);
    if (!sd)
        return 0;
    const QByteArray bytes = sd->bytes();
    if (bytes.isEmpty()) // a DACL too large to be written
        return 0;
    const auto again = zal::SecurityDescriptor::fromBytes(bytes);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->bytes() == bytes);
    return 0;
}
