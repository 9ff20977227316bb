/*
 * Checks the table of check periods that the settings slider offers: the seconds at each position,
 * what out-of-range positions give, the reverse lookup from a period to a position, and the text
 * shown for a period.
 */
#include "horvane/settings/check_periods.h"

#include <gtest/gtest.h>

using namespace horvane::settings;

TEST(CheckPeriods, EightyNineStepsFromTwentySecondsToTenDays)
{
    struct Case
    {
        int position;
        unsigned seconds;
    };
    // The first and last step of each run of the table.
    const Case cases[] = {{0, 20},      {2, 60},      {3, 90},      {10, 300},    {11, 360},
                          {15, 600},    {16, 900},    {23, 3000},   {24, 3600},   {25, 4500},
                          {36, 14400},  {37, 16200},  {52, 43200},  {53, 46800},  {64, 86400},
                          {65, 108000}, {76, 345600}, {77, 388800}, {88, 864000}, {-5, 20},
                          {89, 864000}};
    // The {-5, 20} and {89, 864000} cases show that positions outside the table give its first and
    // last step.
    for (const Case& c : cases) {
        EXPECT_EQ(CheckPeriodAt(c.position), c.seconds) << c.position;
    }
    // Strictly rising values are what lets PositionForPeriod pick the first position whose period
    // is at least as long.
    for (int i = 1; i < kCheckPeriodCount; ++i) {
        EXPECT_LT(CheckPeriodAt(i - 1), CheckPeriodAt(i)) << i;
    }
}

TEST(CheckPeriods, PositionIsTheFirstPeriodAtLeastAsLong)
{
    struct Case
    {
        unsigned seconds;
        int position;
    };
    // Example: 3601 s is longer than position 24's 3600 but fits position 25's 4500, so it gives
    // 25; anything past 864000, up to the largest unsigned, stays at 88.
    const Case cases[] = {{0, 0},     {20, 0},      {21, 1},      {3600, 24},       {3601, 25},
                          {4500, 25}, {864000, 88}, {864001, 88}, {4294967295u, 88}};
    for (const Case& c : cases) {
        EXPECT_EQ(PositionForPeriod(c.seconds), c.position) << c.seconds;
    }
}

TEST(CheckPeriods, TextGivesDaysThenTwoDigitHoursMinutesSeconds)
{
    // 4500 s splits into 0 days, 1 hour, 15 minutes and 0 seconds; days carry no padding, as the
    // 10-day case shows.
    EXPECT_EQ(PeriodText(4500), QStringLiteral("0 日 01 小時 15 分 00 秒"));
    EXPECT_EQ(PeriodText(20), QStringLiteral("0 日 00 小時 00 分 20 秒"));
    EXPECT_EQ(PeriodText(864000), QStringLiteral("10 日 00 小時 00 分 00 秒"));
    EXPECT_EQ(PeriodText(388800), QStringLiteral("4 日 12 小時 00 分 00 秒"));
}
