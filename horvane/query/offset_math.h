#pragma once

#include "horvane/platform/system_clock.h"

#include <QString>
#include <optional>

namespace horvane::query {

// An offset as shown in text: sign, whole seconds and milliseconds of its magnitude.
struct OffsetSplit
{
    char sign = ' ';      // '+' ahead of us, '-' behind, ' ' for exactly 0.0
    unsigned seconds = 0; // |offset| truncated
    int milliseconds = 0; // fmod(|offset|, 1) * 1000 + 0.5 truncated, 1000 carried: 0..999
};
OffsetSplit SplitOffset(double offset);

// nowUnix plus the offset truncated toward zero to whole seconds.
qint64 CorrectedTime(qint64 nowUnix, double offset);

// strftime (C locale names, like "Thu" and "AM") of unixSeconds in the system time zone; empty
// before 1970, when it cannot be converted or the text needs more than 127 characters.
QString FormatLocalTime(qint64 unixSeconds, const QString& strftimeFormat);

// The instant the clock is set to: sample + offset, milliseconds rounded, a rounding to 1000
// carried into the next second. Nothing for an instant before 1970 or one that is not finite.
struct ClockTarget
{
    qint64 seconds = 0;   // Unix seconds
    int milliseconds = 0; // 0..999
};
std::optional<ClockTarget> CorrectedClockTarget(const platform::ClockSample& sample, double offset);

// "系統時間未作修改", "系統時間調快 s.mmm 秒" or "系統時間調慢 s.mmm 秒" for the offset applied.
QString CorrectionMessage(double offset);

} // namespace horvane::query
