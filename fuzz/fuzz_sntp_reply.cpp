// SNTP replies from the network through the checks and the offset arithmetic.
#include "fuzz_check.h"
#include "horvane/query/offset_math.h"
#include "horvane/query/sntp_message.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    using namespace horvane::query;
    // The first 16 bytes choose our own side of the exchange: T1's timestamp and T4.
    if (size < 16)
        return 0;
    NtpTimestamp sent{};
    std::memcpy(&sent.seconds, data, 4);
    std::memcpy(&sent.fraction, data + 4, 4);
    qint64 arrivalMs = 0;
    std::memcpy(&arrivalMs, data + 8, 8);
    const QByteArrayView datagram(reinterpret_cast<const char*>(data + 16), qsizetype(size - 16));
    const auto reply = ParseSntpReply(datagram);
    if (!reply)
        return 0;
    FUZZ_CHECK(datagram.size() >= 48);
    if (CheckSntpReply(*reply, sent) != SntpCheck::Ok)
        return 0;
    SntpTimes times{};
    times.t1 = TimestampToSeconds(sent);
    times.t2 = TimestampToSeconds(reply->receive);
    times.t3 = TimestampToSeconds(reply->transmit);
    times.t4 = times.t1 + double(arrivalMs % 100000) / 1000.0; // within 100 s of sending
    if (const auto offset = CheckedSntpOffset(times)) {
        FUZZ_CHECK(std::isfinite(*offset));
        const OffsetSplit split = SplitOffset(*offset);
        FUZZ_CHECK(split.milliseconds >= 0 && split.milliseconds < 1000);
        CorrectionMessage(*offset);
        CorrectedTime(1700000000, *offset);
    }
    return 0;
}
