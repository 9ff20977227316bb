/*
 * Tests the time-protocol arithmetic and the SNTP message handling. NtpEraSeconds and
 * TimestampToSeconds read 32-bit wire seconds onto one continuous scale that goes past 2^32.
 * SampleToNtpSeconds and SampleToTimestamp place local ClockSample readings on that scale. The
 * SNTP tests follow a reply's path: BuildSntpRequest carries the send time, ReplyBytes forges a
 * raw reply, ParseSntpReply reads its fields, and CheckSntpReply judges it against the request's
 * transmit stamp kSent. CheckedSntpOffset derives the offset from the four times, while
 * TimeProtocolOffset gives a whole-second offset for the Time protocol.
 */
#include "horvane/query/ntp_time.h"
#include "horvane/query/sntp_message.h"
#include "horvane/query/time_protocol.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace horvane::query;
using horvane::platform::ClockSample;

// The era rule: wire seconds with the top bit set stay in era 0, and with it clear they gain 2^32.
TEST(NtpTime, EraRuleCountsFrom2036WhenTheTopBitIsClear)
{
    EXPECT_DOUBLE_EQ(NtpEraSeconds(0x80000000u), 2147483648.0);
    EXPECT_DOUBLE_EQ(NtpEraSeconds(0xFFFFFFFFu), 4294967295.0);
    // After the wrap on 2036-02-07 06:28:16 UTC the count starts again from 0.
    EXPECT_DOUBLE_EQ(NtpEraSeconds(0u), 4294967296.0);
    // 100 wire seconds is therefore 4294967296 + 100.
    EXPECT_DOUBLE_EQ(NtpEraSeconds(100u), 4294967396.0);
    // A fraction of 0x80000000 is half of 2^32, which adds .5 s.
    EXPECT_DOUBLE_EQ(TimestampToSeconds({0x80000000u, 0x80000000u}), 2147483648.5);
}

TEST(NtpTime, LocalSampleOnTheNtpScale)
{
    // A sample of {0, 0} lands on the epoch difference between the two scales, and 250 ms becomes
    // .25.
    EXPECT_DOUBLE_EQ(SampleToNtpSeconds({0, 0}), 2208988800.0);
    EXPECT_NEAR(SampleToNtpSeconds({1700000000, 250}), 3908988800.25, 1e-6);
    // Past 2036 the local scale simply goes on beyond 2^32.
    EXPECT_NEAR(SampleToNtpSeconds({2085978496 + 5, 0}), 4294967301.0, 1e-6);

    // 500 ms becomes the fraction 0x80000000, half of 2^32.
    const NtpTimestamp stamp = SampleToTimestamp({1700000000, 500});
    EXPECT_EQ(stamp.seconds, 3908988800u);
    EXPECT_EQ(stamp.fraction, 0x80000000u);
    EXPECT_NEAR(TimestampToSeconds(stamp), SampleToNtpSeconds({1700000000, 500}), 1e-6);
    // The wire seconds wrap; the era rule reads them back on the same scale.
    const NtpTimestamp wrapped = SampleToTimestamp({2085978496 + 5, 0});
    EXPECT_EQ(wrapped.seconds, 5u);
    EXPECT_NEAR(TimestampToSeconds(wrapped), 4294967301.0, 1e-6);
}

TEST(SntpMessage, RequestIs48BytesWithTheSendTimeAsTransmitTimestamp)
{
    // The stamp is written big-endian into bytes 40 to 47. Byte 0 is fixed and bytes 1 to 39 stay
    // zero.
    const QByteArray request = BuildSntpRequest({0xE1234567u, 0x89ABCDEFu});
    ASSERT_EQ(request.size(), 48);
    EXPECT_EQ(static_cast<unsigned char>(request[0]), 0x0B);
    for (int i = 1; i < 40; ++i) {
        EXPECT_EQ(request[i], 0) << "byte " << i;
    }
    EXPECT_EQ(request.mid(40).toHex(), QByteArray("e123456789abcdef"));
}

namespace {
// Builds a 48-byte reply. The first byte and stratum go at offsets 0 and 1, and the originate,
// receive and transmit stamps go at 24, 32 and 40, each as seconds then fraction. The reference
// identifier at bytes 12 to 15 stays zero unless a caller replaces it.
QByteArray ReplyBytes(unsigned char first, unsigned char stratum, NtpTimestamp originate,
                      NtpTimestamp receive, NtpTimestamp transmit)
{
    QByteArray bytes(48, '\0');
    bytes[0] = static_cast<char>(first);
    bytes[1] = static_cast<char>(stratum);
    auto put = [&](int at, NtpTimestamp t) {
        WriteBigEndian32(bytes.data() + at, t.seconds);
        WriteBigEndian32(bytes.data() + at + 4, t.fraction);
    };
    put(24, originate);
    put(32, receive);
    put(40, transmit);
    return bytes;
}

// kSent is the request's transmit stamp, which a valid reply echoes as its originate stamp.
// kServer is ten seconds later with the same fraction.
const NtpTimestamp kSent{3908988800u, 0x40000000u};
const NtpTimestamp kServer{3908988810u, 0x40000000u};

struct CheckCase
{
    const char* name;
    unsigned char first; // leap, version, mode
    unsigned char stratum;
    NtpTimestamp originate;
    NtpTimestamp transmit;
    SntpCheck expected;
};
} // namespace

TEST(SntpMessage, RepliesAreCheckedAsRfc4330Asks)
{
    // The results show the order of the checks: an all-zero reply is reported as WrongOriginate,
    // not NotServer, so the originate comparison comes before the mode check. Stratum 0 is a kiss
    // even with leap 3, and 16 is rejected. The "wrong originate" row differs from kSent only by
    // one in the fraction, so both words must match exactly.
    const CheckCase cases[] = {
        {"version 1 server", 0x0C, 2, kSent, kServer, SntpCheck::Ok},
        {"version 4 server", 0x24, 1, kSent, kServer, SntpCheck::Ok},
        {"stratum 15, leap 2", 0x8C, 15, kSent, kServer, SntpCheck::Ok},
        {"wrong originate",
         0x0C,
         2,
         {kSent.seconds, kSent.fraction + 1},
         kServer,
         SntpCheck::WrongOriginate},
        {"client mode", 0x0B, 2, kSent, kServer, SntpCheck::NotServer},
        {"broadcast mode", 0x0D, 2, kSent, kServer, SntpCheck::NotServer},
        {"unsynchronised", 0xCC, 2, kSent, kServer, SntpCheck::Unsynchronised},
        {"kiss-o'-death", 0x0C, 0, kSent, kServer, SntpCheck::KissOfDeath},
        // Servers mark a kiss unsynchronised too: it is still told as a kiss.
        {"kiss-o'-death, leap 3", 0xE4, 0, kSent, kServer, SntpCheck::KissOfDeath},
        {"stratum 16", 0x0C, 16, kSent, kServer, SntpCheck::BadStratum},
        {"zero transmit", 0x0C, 2, kSent, {0, 0}, SntpCheck::ZeroTransmit},
        {"all zero", 0x00, 0, {0, 0}, {0, 0}, SntpCheck::WrongOriginate},
    };
    for (const CheckCase& c : cases) {
        // Every reply carries kServer as its receive stamp; only the first byte, stratum,
        // originate and transmit vary.
        const auto reply =
            ParseSntpReply(ReplyBytes(c.first, c.stratum, c.originate, kServer, c.transmit));
        ASSERT_TRUE(reply.has_value()) << c.name;
        EXPECT_EQ(CheckSntpReply(*reply, kSent), c.expected) << c.name;
    }
}

TEST(SntpMessage, KissCodeIsTheReferenceIdentifierInAscii)
{
    struct Case
    {
        QByteArray id;
        const char* code;
    };
    // The four reference-identifier bytes are read as ASCII with trailing NULs and spaces dropped,
    // so "AB\0\0" gives "AB" and "X   " gives "X". The explicit length of 4 keeps the NULs in the
    // QByteArray.
    const Case cases[] = {{"DENY", "DENY"},
                          {"RATE", "RATE"},
                          {"RSTR", "RSTR"},
                          {QByteArray("AB\0\0", 4), "AB"},
                          {"X   ", "X"}};
    for (const Case& c : cases) {
        QByteArray bytes = ReplyBytes(0xE4, 0, kSent, {0, 0}, {0, 0});
        // Bytes 12 to 15 are the reference identifier.
        bytes.replace(12, 4, c.id);
        const auto reply = ParseSntpReply(bytes);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(KissCode(*reply), QString::fromLatin1(c.code)) << c.code;
    }
}

TEST(NtpTime, MicrosecondSamplesKeepTheirMicroseconds)
{
    // When microseconds are present they set the fraction rather than the milliseconds, so the
    // scale reads .123456.
    horvane::platform::ClockSample sample{1700000000, 123, 123456};
    EXPECT_NEAR(SampleToNtpSeconds(sample), 3908988800.123456, 1e-6);
    const NtpTimestamp stamp = SampleToTimestamp(sample);
    EXPECT_NEAR(TimestampToSeconds(stamp), 3908988800.123456, 1e-6);
    // Nanoseconds are truncated into both fields: 999999999 ns gives 999 ms and 999999 µs, with no
    // carry into the next second.
    const auto kernel = horvane::platform::SampleFromTimespec(1700000000, 999999999);
    EXPECT_EQ(kernel.milliseconds, 999);
    EXPECT_EQ(kernel.microseconds, 999999);
}

TEST(SntpMessage, ParsesTheFieldsItReadsAndRefusesShortReplies)
{
    // A first byte of 0xE4 parses as leap 3, version 4 and mode 4.
    const auto reply = ParseSntpReply(ReplyBytes(0xE4, 3, kSent, {1, 2}, {3, 4}));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->leap, 3);
    EXPECT_EQ(reply->version, 4);
    EXPECT_EQ(reply->mode, 4);
    EXPECT_EQ(reply->stratum, 3);
    EXPECT_EQ(reply->originate, kSent);
    EXPECT_EQ(reply->receive, (NtpTimestamp{1, 2}));
    EXPECT_EQ(reply->transmit, (NtpTimestamp{3, 4}));
    // One byte short of 48 is refused outright rather than read as a partial reply.
    EXPECT_FALSE(ParseSntpReply(QByteArray(47, '\0')).has_value());
}

TEST(SntpOffset, ServerTimeMinusLocalTime)
{
    // The arguments are {t1, t2, t3, t4} and the results fit ((t2 - t1) + (t3 - t4)) / 2. For
    // example, (10 + 10) / 2 = 10, and in the second case (0.25 - 0.25) / 2 = 0. The 40 ms round
    // trip cancels out.
    const double t1 = 3908988800.125;
    const double t4 = t1 + 0.040;
    // Server 10 s ahead: exactly +10.
    EXPECT_DOUBLE_EQ(*CheckedSntpOffset({t1, t1 + 10.0, t4 + 10.0, t4}), 10.0);
    // The two halves cancel: 0.0.
    EXPECT_DOUBLE_EQ(*CheckedSntpOffset({t1, t1 + 0.25, t4 - 0.25, t4}), 0.0);
    // Local clock ahead by 3.5 s.
    EXPECT_NEAR(*CheckedSntpOffset({t1, t1 - 3.5, t4 - 3.5, t4}), -3.5, 1e-9);
}

TEST(SntpOffset, AServerTimeOfZeroIsBadData)
{
    // An all-zero reply within a second of the request.
    const double t1 = 3908988800.125;
    // Zero server times would otherwise give an offset of about minus the whole scale. They are
    // refused whether the reply came 0.5 s or 1.9 s after the request.
    EXPECT_FALSE(CheckedSntpOffset({t1, 0.0, 0.0, t1 + 0.5}).has_value());
    EXPECT_FALSE(CheckedSntpOffset({t1, 0.0, 0.0, t1 + 1.9}).has_value());
}

TEST(TimeProtocol, OffsetInWholeSeconds)
{
    const qint64 now = 1700000000;
    // present is the Time protocol's 32-bit seconds for now, found by adding the epoch difference.
    // A reply of 0 is refused, and 75 s ahead gives exactly 75.0.
    const quint32 present = static_cast<quint32>(now + 2208988800LL);
    EXPECT_FALSE(TimeProtocolOffset(0, now).has_value());
    EXPECT_DOUBLE_EQ(*TimeProtocolOffset(present, now), 0.0);
    EXPECT_DOUBLE_EQ(*TimeProtocolOffset(present + 75, now), 75.0);
    EXPECT_DOUBLE_EQ(*TimeProtocolOffset(present - 3600, now), -3600.0);
    // After the 2036 wrap: 10 s into era 1, read by a clock 4 s behind.
    const qint64 after2036 = 2085978496LL + 6;
    EXPECT_DOUBLE_EQ(*TimeProtocolOffset(10u, after2036), 4.0);
}
