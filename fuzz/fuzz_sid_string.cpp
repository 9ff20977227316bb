// SID strings as a user types them ("S-1-5-21-..."): parse, print, parse again.
#include "fuzz_check.h"
#include "zal/platform/sid.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto sid = zal::Sid::fromString(text);
    if (!sid)
        return 0;
    const QString printed = sid->toString();
    FUZZ_CHECK(!printed.isEmpty());
    const auto again = zal::Sid::fromString(printed);
    FUZZ_CHECK(again && *again == *sid);
    FUZZ_CHECK(again->toString() == printed);
    return 0;
}
