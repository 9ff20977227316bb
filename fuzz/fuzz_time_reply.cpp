// Time protocol replies (four big-endian bytes) through the offset arithmetic.
#include "fuzz_check.h"
#include "horvane/query/ntp_time.h"
#include "horvane/query/offset_math.h"
#include "horvane/query/time_protocol.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    using namespace horvane::query;
    if (size < size_t(kTimeReplySize) + 8)
        return 0;
    const quint32 n = ReadBigEndian32(reinterpret_cast<const char*>(data));
    qint64 now = 0;
    std::memcpy(&now, data + kTimeReplySize, 8);
    now %= qint64(1) << 40; // the local clock stays within a plausible range of years
    if (const auto offset = TimeProtocolOffset(n, now)) {
        FUZZ_CHECK(std::isfinite(*offset));
        const OffsetSplit split = SplitOffset(*offset);
        FUZZ_CHECK(split.milliseconds >= 0 && split.milliseconds < 1000);
        CorrectionMessage(*offset);
    }
    return 0;
}
