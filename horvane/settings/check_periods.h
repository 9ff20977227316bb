#pragma once

#include <QString>

// The periods the settings dialog's slider offers: 89 steps from 20 s to 10 days.
namespace horvane::settings {

inline constexpr int kCheckPeriodCount = 89; // slider positions 0..88

// Seconds at a slider position; positions outside 0..88 are brought inside.
unsigned CheckPeriodAt(int position);

// The first position whose period is at least seconds; the last one when none is.
int PositionForPeriod(unsigned seconds);

// "%D 日 %H 小時 %M 分 %S 秒": whole days, then hours, minutes and seconds with two digits.
QString PeriodText(unsigned seconds);

} // namespace horvane::settings
