#pragma once

#include <QString>
#include <array>

// The time and date formats the clock offers. The settings store a format by its sample text,
// so a stored value survives a change of the format strings themselves.
namespace horvane {

struct DisplayFormat
{
    const char* format; // strftime format
    const char* sample; // what the user sees in the format dialog and what the settings hold
};

inline constexpr std::array<DisplayFormat, 4> kTimeFormats{{
    {"%I:%M:%S %p", "11:59:59 AM"},
    {"%I:%M %p", "11:59 AM"},
    {"%H:%M", "23:59"},
    {"%H:%M:%S", "23:59:59"},
}};

inline constexpr std::array<DisplayFormat, 5> kDateFormats{{
    {"%Y/%m/%d", "1998/01/01"},
    {"%a %Y/%m/%d", "Thu 1998/01/01"},
    {"%m/%d/%y", "01/01/98"},
    {"%a %m/%d/%y", "Thu 01/01/98"},
    {"%a, %b %d, %Y", "Thu, Jan 1, 1998"},
}};

// Stored sample -> format; a text that is no sample (exact, case-sensitive) gives entry 0.
QString TimeFormatFromSample(const QString& sample);
QString DateFormatFromSample(const QString& sample);

// Format -> sample to store; a format that is not in the table gives entry 0's sample.
QString TimeSampleFromFormat(const QString& format);
QString DateSampleFromFormat(const QString& format);

// Index of a format in its table, 0 when absent.
int TimeFormatIndex(const QString& format);
int DateFormatIndex(const QString& format);

// A format applied to 1998-05-24 10:48:48 local time: the fixed text a panel's font is fitted to,
// so that the font does not change size with the digits.
QString FormatSampleTime(const QString& format);

} // namespace horvane
