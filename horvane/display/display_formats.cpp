/*
 * Maps between the stored sample texts, the strftime formats and the table indexes of the time and
 * date tables, falling back to entry 0 for anything unknown. It also renders a format for one
 * fixed moment.
 */
#include "horvane/display/display_formats.h"

#include <clocale>
#include <ctime>
#include <locale.h>

namespace horvane {

namespace {

template <std::size_t N>
int IndexOfSample(const std::array<DisplayFormat, N>& table, const QString& sample)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (sample == QString::fromUtf8(table[i].sample))
            return int(i);
    }
    return 0;
}

template <std::size_t N>
int IndexOfFormat(const std::array<DisplayFormat, N>& table, const QString& format)
{
    // The whole format string must match; a format outside the table is not an error but maps to
    // entry 0.
    for (std::size_t i = 0; i < N; ++i) {
        if (format == QString::fromUtf8(table[i].format))
            return int(i);
    }
    return 0;
}

} // namespace

QString TimeFormatFromSample(const QString& sample)
{
    return QString::fromUtf8(kTimeFormats[IndexOfSample(kTimeFormats, sample)].format);
}

QString DateFormatFromSample(const QString& sample)
{
    return QString::fromUtf8(kDateFormats[IndexOfSample(kDateFormats, sample)].format);
}

QString TimeSampleFromFormat(const QString& format)
{
    return QString::fromUtf8(kTimeFormats[IndexOfFormat(kTimeFormats, format)].sample);
}

QString DateSampleFromFormat(const QString& format)
{
    return QString::fromUtf8(kDateFormats[IndexOfFormat(kDateFormats, format)].sample);
}

int TimeFormatIndex(const QString& format)
{
    return IndexOfFormat(kTimeFormats, format);
}

int DateFormatIndex(const QString& format)
{
    return IndexOfFormat(kDateFormats, format);
}

QString FormatSampleTime(const QString& format)
{
    std::tm sample{};
    sample.tm_year = 1998 - 1900;
    // tm_mon counts from 0, so 4 is May; tm_year counts from 1900.
    sample.tm_mon = 4;
    sample.tm_mday = 24;
    sample.tm_hour = 10;
    sample.tm_min = 48;
    sample.tm_sec = 48;
    // -1 lets mktime decide whether daylight saving time applies.
    sample.tm_isdst = -1;
    std::mktime(&sample); // fills the day of the week for %a
    // Day and month names as the clock shows them: the C locale's, whatever the user's.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char buffer[128];
    const std::size_t n =
        strftime_l(buffer, sizeof buffer, format.toLocal8Bit().constData(), &sample, cLocale);
    // strftime_l returns 0 when the text does not fit the 128-byte buffer or is empty, and both
    // cases give an empty QString.
    return n == 0 ? QString() : QString::fromLocal8Bit(buffer, qsizetype(n));
}

} // namespace horvane
