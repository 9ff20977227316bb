// One access entry: parse, write back, parse again; the written size is the declared one.
#include "fuzz_check.h"
#include "zal/platform/ace.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype used = 0;
    const auto ace = zal::Ace::fromBytes(input, &used);
    if (!ace)
        return 0;
    FUZZ_CHECK(used > 0 && used <= qsizetype(size));
    const QByteArray bytes = ace->bytes();
    FUZZ_CHECK(bytes.size() <= used);
    const auto again = zal::Ace::fromBytes(bytes);
    FUZZ_CHECK(again && *again == *ace);
    return 0;
}
