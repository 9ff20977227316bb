/*
 * Expands a table of equal-step runs at compile time into the 89 slider periods, and converts
 * between slider positions, periods in seconds and a days-to-seconds text.
 */
#include "horvane/settings/check_periods.h"

#include <array>

namespace horvane::settings {

namespace {

struct PeriodRun
{
    unsigned from; // seconds
    unsigned to;   // seconds, inclusive
    unsigned step; // seconds
};

// The table is built from runs of equal steps, each finer where short periods matter.
constexpr std::array<PeriodRun, 9> kRuns = {{
    {20, 60, 20},
    {90, 300, 30},
    {360, 600, 60},
    {900, 3000, 300},
    {3600, 14400, 900},
    {16200, 43200, 1800},
    {46800, 86400, 3600},
    {108000, 345600, 21600},
    {388800, 864000, 43200},
}};

constexpr std::array<unsigned, kCheckPeriodCount> BuildTable()
{
    std::array<unsigned, kCheckPeriodCount> table{};
    // The runs must yield exactly 89 entries (3+8+5+8+13+16+12+12+12); the static_asserts below
    // catch a table that ends short or has shifted values.
    int i = 0;
    for (const PeriodRun& run : kRuns) {
        for (unsigned p = run.from; p <= run.to; p += run.step) {
            table[static_cast<size_t>(i++)] = p;
        }
    }
    return table;
}

constexpr std::array<unsigned, kCheckPeriodCount> kCheckPeriods = BuildTable();
static_assert(kCheckPeriods.front() == 20 && kCheckPeriods.back() == 864000);
// Index 24 starts the 3600..14400 run, so index 25 is 3600+900 = 4500.
static_assert(kCheckPeriods[25] == 4500);

} // namespace

unsigned CheckPeriodAt(int position)
{
    if (position < 0) {
        position = 0;
    }
    if (position >= kCheckPeriodCount) {
        position = kCheckPeriodCount - 1;
    }
    return kCheckPeriods[static_cast<size_t>(position)];
}

int PositionForPeriod(unsigned seconds)
{
    for (int i = 0; i < kCheckPeriodCount; ++i) {
        // First period not below seconds: 100 gives position 4 (120 s), 90 gives 3, and anything
        // above 864000 falls through to 88.
        if (kCheckPeriods[static_cast<size_t>(i)] >= seconds) {
            return i;
        }
    }
    return kCheckPeriodCount - 1;
}

QString PeriodText(unsigned seconds)
{
    // For example, 90061 s gives "1 日 01 小時 01 分 01 秒".
    return QStringLiteral("%1 日 %2 小時 %3 分 %4 秒")
        .arg(seconds / 86400)
        .arg(seconds % 86400 / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace horvane::settings
