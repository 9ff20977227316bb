#include "horvane/display/display_formats.h"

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

} // namespace horvane
