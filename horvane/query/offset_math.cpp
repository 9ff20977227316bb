#include "horvane/query/offset_math.h"

#include "horvane/query/query_texts.h"

#include <QByteArray>
#include <cmath>
#include <ctime>
#include <locale.h>

namespace horvane::query {

OffsetSplit SplitOffset(double offset)
{
    OffsetSplit split;
    split.sign = offset > 0 ? '+' : offset < 0 ? '-' : ' ';
    const double magnitude = std::fabs(offset);
    // A local clock set centuries off gives offsets past what the texts' "%u" can hold; they
    // saturate instead of overflowing the conversion (undefined, garbage on x86).
    constexpr double kMaxSeconds = 4294967295.0;
    if (!(magnitude < kMaxSeconds)) {
        split.seconds = 4294967295U;
        split.milliseconds = std::isnan(magnitude) ? 0 : 999;
        return split;
    }
    split.seconds = static_cast<unsigned>(magnitude);
    split.milliseconds = static_cast<int>(std::fmod(magnitude, 1.0) * 1000.0 + 0.5);
    // 0.9996 s rounds to 1000 ms: carry it, or the text would read "1.1000".
    if (split.milliseconds == 1000) {
        ++split.seconds;
        split.milliseconds = 0;
    }
    return split;
}

qint64 CorrectedTime(qint64 nowUnix, double offset)
{
    return nowUnix + static_cast<qint64>(std::trunc(offset));
}

QString FormatLocalTime(qint64 unixSeconds, const QString& strftimeFormat)
{
    if (unixSeconds < 0) {
        return {}; // before 1970: only a malformed reply leads there
    }
    const time_t t = static_cast<time_t>(unixSeconds);
    tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return {};
    }
    // Day and month names as the format table's samples spell them, whatever the user's locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray format = strftimeFormat.toLocal8Bit();
    char buffer[128];
    const size_t length = strftime_l(buffer, sizeof buffer, format.constData(), &local, cLocale);
    if (length == 0) {
        return {};
    }
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(length));
}

std::optional<ClockTarget> CorrectedClockTarget(const platform::ClockSample& sample, double offset)
{
    const double t = static_cast<double>(sample.seconds) + sample.milliseconds * 0.001;
    const double c = t + offset;
    if (!std::isfinite(c) || c < 0.0 || c >= 4.0e18) {
        return std::nullopt;
    }
    const double whole = std::trunc(c);
    ClockTarget target;
    target.seconds = static_cast<qint64>(whole);
    target.milliseconds = static_cast<int>((c - whole) * 1000.0 + 0.5);
    if (target.milliseconds >= 1000) {
        target.seconds += 1;
        target.milliseconds -= 1000;
    }
    return target;
}

QString CorrectionMessage(double offset)
{
    if (offset == 0.0) {
        return QString::fromUtf8(text::kClockUnchanged);
    }
    const OffsetSplit split = SplitOffset(offset);
    const QString amount = QString::asprintf("%u.%03d", split.seconds, split.milliseconds);
    return QString::fromUtf8(offset > 0 ? text::kClockAdvanced : text::kClockRetarded).arg(amount);
}

} // namespace horvane::query
