// SID bytes: parse, write back, parse again.
#include "fuzz_check.h"
#include "zal/platform/sid.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype used = 0;
    const auto sid = zal::Sid::fromBytes(input, &used);
    if (!sid)
        return 0;
    FUZZ_CHECK(used >= zal::Sid::MinLength && used <= qsizetype(size));
    const QByteArray bytes = sid->bytes();
    FUZZ_CHECK(bytes.size() == used);
    FUZZ_CHECK(bytes == input.first(used));
    const auto again = zal::Sid::fromBytes(bytes);
    FUZZ_CHECK(again && *again == *sid);
    // The text form reads back as the same SID.
    const auto fromText = zal::Sid::fromString(sid->toString());
    FUZZ_CHECK(fromText && *fromText == *sid);
    return 0;
}
