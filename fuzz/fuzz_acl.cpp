// An ACL: parse, write back, parse again; the written size never exceeds AclSize as read.
#include "fuzz_check.h"
#include "zal/platform/acl.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype used = 0;
    const auto acl = zal::Acl::fromBytes(input, &used);
    if (!acl)
        return 0;
    FUZZ_CHECK(used >= zal::Acl::HeaderSize && used <= qsizetype(size));
    FUZZ_CHECK(acl->bytesInUse() <= used);
    const QByteArray bytes = acl->bytes();
    FUZZ_CHECK(bytes.size() == used);
    qsizetype usedAgain = 0;
    const auto again = zal::Acl::fromBytes(bytes, &usedAgain);
    FUZZ_CHECK(again && *again == *acl);
    FUZZ_CHECK(usedAgain == used);
    return 0;
}
