/*
 * Tests the helpers that turn a clock offset in seconds into display and correction values.
 * SplitOffset splits a signed offset into a sign character, whole seconds and rounded
 * milliseconds. CorrectedTime and CorrectedClockTarget apply an offset to a clock reading; the
 * target version returns an empty optional when the result falls out of range. CorrectionMessage
 * words the change. FormatLocalTime reads the process time zone, so its tests set TZ and call
 * tzset first, then unset TZ and call tzset again so later tests get the default zone.
 */
#include "horvane/query/offset_math.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

using namespace horvane::query;

TEST(OffsetSplit, SignSecondsAndMilliseconds)
{
    // One row per offset: the expected sign character, whole seconds and milliseconds that
    // SplitOffset should give.
    struct Case
    {
        double offset;
        char sign;
        unsigned seconds;
        int milliseconds;
    };
    // Milliseconds are rounded and then carried: -1.9996 rounds to 2000 ms, which becomes 2 s and
    // 0 ms. A zero offset gets a blank sign rather than '+'. Seconds are capped at the largest
    // unsigned value with 999 ms, while 4294967294.25 sits just below the cap and keeps its exact
    // 250 ms.
    const Case cases[] = {
        {0.0, ' ', 0, 0},
        {1.5, '+', 1, 500},
        {-0.25, '-', 0, 250},
        {-1.9996, '-', 2, 0},
        {12.0004, '+', 12, 0},
        {-2.9, '-', 2, 900},
        // A local clock centuries off: the seconds saturate instead of overflowing.
        {-305907000000.0, '-', 4294967295U, 999},
        {4294967295.5, '+', 4294967295U, 999},
        {4294967294.25, '+', 4294967294U, 250},
    };
    // Streaming c.offset into each expectation names the failing row, because all rows share one
    // loop.
    for (const Case& c : cases) {
        const OffsetSplit split = SplitOffset(c.offset);
        EXPECT_EQ(split.sign, c.sign) << c.offset;
        EXPECT_EQ(split.seconds, c.seconds) << c.offset;
        EXPECT_EQ(split.milliseconds, c.milliseconds) << c.offset;
    }
}

TEST(CorrectedClock, OffsetIsTruncatedTowardZero)
{
    // The offset is truncated toward zero, not rounded: 1000 + 2.9 gives 1002, 1000 - 2.9 gives
    // 998, and 0.999 adds nothing.
    EXPECT_EQ(CorrectedTime(1000, 2.9), 1002);
    EXPECT_EQ(CorrectedTime(1000, -2.9), 998);
    EXPECT_EQ(CorrectedTime(1000, 0.999), 1000);
}

TEST(CorrectedClock, TargetRoundsMillisecondsAndCarries)
{
    struct Case
    {
        qint64 seconds;
        int milliseconds;
        double offset;
        qint64 wantSeconds;
        int wantMilliseconds;
    };
    // Each row is a {seconds, milliseconds} reading plus an offset. For example, 250 ms + 1.5 s is
    // 1.750 s, so the result is 1700000001 s and 750 ms. In the second row 250 ms - 250 ms lands
    // exactly on the second.
    const Case cases[] = {
        {1700000000, 250, 1.5, 1700000001, 750},
        {1700000000, 250, -0.25, 1700000000, 0},
        {1700000000, 999, 0.0006, 1700000001, 0}, // .9996 rounds to 1000: next second
        {1700000000, 0, -3600.0, 1699996400, 0},
    };
    for (const Case& c : cases) {
        // The braces build the reading passed as its first argument, seconds first and then
        // milliseconds.
        const auto target = CorrectedClockTarget({c.seconds, c.milliseconds}, c.offset);
        ASSERT_TRUE(target.has_value()) << c.offset;
        EXPECT_EQ(target->seconds, c.wantSeconds) << c.offset;
        EXPECT_EQ(target->milliseconds, c.wantMilliseconds) << c.offset;
    }
    // Both results are refused instead of wrapped: 1700000000 - 1800000000 is below zero, and
    // 1e300 is far past any representable second.
    EXPECT_FALSE(CorrectedClockTarget({1700000000, 0}, -1800000000.0).has_value());
    EXPECT_FALSE(CorrectedClockTarget({1700000000, 0}, 1e300).has_value());
}

TEST(CorrectedClock, CorrectionMessages)
{
    // Zero gets its own wording. A positive offset gets the "faster" wording and a negative one
    // the "slower" wording, each with the magnitude printed to three decimals.
    EXPECT_EQ(CorrectionMessage(0.0), QStringLiteral("系統時間未作修改"));
    EXPECT_EQ(CorrectionMessage(1.5), QStringLiteral("系統時間調快 1.500 秒"));
    EXPECT_EQ(CorrectionMessage(-0.25), QStringLiteral("系統時間調慢 0.250 秒"));
    EXPECT_EQ(CorrectionMessage(-12.003), QStringLiteral("系統時間調慢 12.003 秒"));
}

TEST(CorrectedClock, FormatsLocalTimeWithCNames)
{
    // Without tzset the C library may keep the zone it read earlier, and the expected strings
    // would no longer match.
    setenv("TZ", "UTC", 1);
    tzset();
    const qint64 newYear1998 = 883612800; // 1998-01-01 00:00:00 UTC, a Thursday
    EXPECT_EQ(FormatLocalTime(newYear1998, QStringLiteral("%a %Y/%m/%d")),
              QStringLiteral("Thu 1998/01/01"));
    // 43199 s is one second short of twelve hours, so the 12-hour %I/%p form reads 11:59:59 AM.
    EXPECT_EQ(FormatLocalTime(newYear1998 + 43199, QStringLiteral("%I:%M:%S %p")),
              QStringLiteral("11:59:59 AM"));
    // A format that is too long gives an empty QString, not truncated text.
    EXPECT_EQ(FormatLocalTime(newYear1998, QString(200, u'x')), QString()); // does not fit
    setenv("TZ", "Asia/Taipei", 1);
    tzset();
    // The same instant in a zone eight hours ahead of UTC shows 08:00.
    EXPECT_EQ(FormatLocalTime(newYear1998, QStringLiteral("%H:%M")), QStringLiteral("08:00"));
    // Restores the default zone for any test that runs after this one.
    unsetenv("TZ");
    tzset();
}

TEST(CorrectedClock, TimesBefore1970ShowNothing)
{
    // Only a malformed reply gets there; the clock shows empty text rather than "1969/12/31".
    setenv("TZ", "UTC", 1);
    tzset();
    // One second before zero, one day before zero and a far earlier time all give empty text.
    for (qint64 t : {qint64(-1), qint64(-86400), qint64(-2208988800LL)}) {
        EXPECT_EQ(FormatLocalTime(t, QStringLiteral("%Y/%m/%d %H:%M:%S")), QString()) << t;
    }
    // Zero itself still formats, so the cut-off lies just below zero.
    EXPECT_EQ(FormatLocalTime(0, QStringLiteral("%Y/%m/%d")), QStringLiteral("1970/01/01"));
    unsetenv("TZ");
    tzset();
}
