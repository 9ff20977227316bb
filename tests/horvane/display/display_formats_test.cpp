/*
 * Checks the conversion between stored display samples and the strftime-style formats they stand
 * for, in both directions. Samples are looked up in the kTimeFormats and kDateFormats tables. A
 * stored value that matches no sample, including a format string or empty text, falls back to a
 * default format. A format missing from a table falls back to a default sample.
 */
#include "horvane/display/display_formats.h"

#include <QTest>

class DisplayFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void timeFromSample_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("format");
        QTest::newRow("default sample") << "23:59:59"
                                        << "%H:%M:%S";
        QTest::newRow("11:59 AM") << "11:59 AM"
                                  << "%I:%M %p";
        QTest::newRow("11:59:59 AM") << "11:59:59 AM"
                                     << "%I:%M:%S %p";
        QTest::newRow("23:59") << "23:59"
                               << "%H:%M";
        // A stored format string is not accepted as its own format. Only samples match, so the
        // result is the "%I:%M:%S %p" default.
        QTest::newRow("a format, not a sample") << "%H:%M"
                                                << "%I:%M:%S %p";
        // Matching is case-sensitive, so "am" misses the "11:59 AM" sample.
        QTest::newRow("case matters") << "11:59 am"
                                      << "%I:%M:%S %p";
        QTest::newRow("empty") << ""
                               << "%I:%M:%S %p";
    }
    void timeFromSample()
    {
        QFETCH(QString, stored);
        QFETCH(QString, format);
        QCOMPARE(horvane::TimeFormatFromSample(stored), format);
    }

    void dateFromSample_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("format");
        QTest::newRow("default sample") << "1998/01/01"
                                        << "%Y/%m/%d";
        QTest::newRow("long") << "Thu, Jan 1, 1998"
                              << "%a, %b %d, %Y";
        QTest::newRow("short with day") << "Thu 01/01/98"
                                        << "%a %m/%d/%y";
        QTest::newRow("unknown") << "1998-01-01"
                                 << "%Y/%m/%d";
    }
    void dateFromSample()
    {
        QFETCH(QString, stored);
        QFETCH(QString, format);
        QCOMPARE(horvane::DateFormatFromSample(stored), format);
    }

    void sampleFromFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("timeSample");
        QTest::addColumn<QString>("dateSample");
        QTest::newRow("table entries") << "%H:%M"
                                       << "23:59";
        // "%T" is not in the time table, so the sample falls back to "11:59:59 AM". On the date
        // side the same format falls back to "1998/01/01".
        QTest::newRow("not in the tables") << "%T"
                                           << "11:59:59 AM";
    }
    void sampleFromFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, timeSample);
        QCOMPARE(horvane::TimeSampleFromFormat(format), timeSample);
        QCOMPARE(horvane::DateSampleFromFormat("%a %Y/%m/%d"), QStringLiteral("Thu 1998/01/01"));
        QCOMPARE(horvane::DateSampleFromFormat(format), QStringLiteral("1998/01/01"));
    }

    void roundTripEveryEntry()
    {
        // Every entry must survive the trip from format to sample and back to format, which also
        // requires that no two entries share a sample.
        for (const auto& entry : horvane::kTimeFormats) {
            const QString sample = horvane::TimeSampleFromFormat(entry.format);
            QCOMPARE(horvane::TimeFormatFromSample(sample), QString::fromUtf8(entry.format));
        }
        for (const auto& entry : horvane::kDateFormats) {
            const QString sample = horvane::DateSampleFromFormat(entry.format);
            QCOMPARE(horvane::DateFormatFromSample(sample), QString::fromUtf8(entry.format));
        }
    }

    void fixedSampleTime()
    {
        // Samples render one fixed moment, 1998/05/24 10:48:48, so they do not depend on the
        // clock.
        QCOMPARE(horvane::FormatSampleTime("%H:%M:%S"), QStringLiteral("10:48:48"));
        QCOMPARE(horvane::FormatSampleTime("%Y/%m/%d"), QStringLiteral("1998/05/24"));
    }
};

QTEST_GUILESS_MAIN(DisplayFormatsTest)
#include "display_formats_test.moc"
