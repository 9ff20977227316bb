/*
 * Tests the text-fitting rules behind CClockPanel. FitPanelText is driven by a linear measurer, so
 * every expected height and rectangle can be worked out by hand. RepaintArea chooses the region to
 * redraw after a text change, and the widget itself is checked with a real monospace font. The fit
 * tries heights 7, 12, 17 and so on in steps of 5 until one misses, then answers 10 below that
 * miss, which is one step below the last fit.
 */
#include "horvane/display/clock_panel.h"
#include "horvane/display/panel_fit.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>

namespace {

// A face whose extent grows linearly with the height: 4 h wide, 1.3 h high.
class LinearMeasurer : public horvane::ITextMeasurer
{
public:
    QSize Measure(int fontHeight, const QString& text) const override
    {
        // Negative heights, which a fit can return, are measured by their magnitude.
        const int h = std::abs(fontHeight);
        return {int(text.size()) * h / 2, h * 13 / 10};
    }
};

const QString kMono = QStringLiteral("DejaVu Sans Mono");

} // namespace

class ClockPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void fitsOneStepBelowTheFirstMiss_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        // "23:59:59" at 42: 168 x 54 fits 200 x 60; at 47: 188 x 61 does not.
        QTest::newRow("200x60") << QSize(200, 60) << "23:59:59" << 37;
        // The width limits first: 4h must stay within 100, so 27 misses and 27 - 10 = 17.
        QTest::newRow("width limits") << QSize(100, 500) << "23:59:59" << 17; // 27 -> 108 wide
        // Even 7 misses (28 wide against 10), so the rule goes below any real size, to 7 - 10 =
        // -3.
        QTest::newRow("fits nowhere") << QSize(10, 5) << "23:59:59" << -3;
        // At 40 x 12, 7 fits at 28 x 9 and 12 misses at 48 x 15, giving 2.
        QTest::newRow("fits only at 7") << QSize(40, 12) << "23:59:59" << 2;
    }
    void fitsOneStepBelowTheFirstMiss()
    {
        QFETCH(QSize, client);
        QFETCH(QString, text);
        QFETCH(int, height);
        // The alignment argument, 8, does not affect the height.
        QCOMPARE(horvane::FitPanelText(LinearMeasurer(), client, text, 8).fontHeight, height);
    }

    void alignment_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRect>("textRect");
        // Height 37 in 200 x 60: text 148 x 48.
        QTest::newRow("top") << 0 << QRect(26, 0, 148, 48);
        // Horizontally the text is always centred, at (200 - 148) / 2 = 26; vertically, centred
        // gives (60 - 48) / 2 = 6 and bottom gives 12.
        QTest::newRow("centred") << 4 << QRect(26, 6, 148, 48);
        QTest::newRow("bottom") << 8 << QRect(26, 12, 148, 48);
        // An unrecognised code leaves the rect at the origin, dropping even the horizontal
        // centring.
        QTest::newRow("other value: at 0,0") << 5 << QRect(0, 0, 148, 48);
    }
    void alignment()
    {
        QFETCH(int, alignment);
        QFETCH(QRect, textRect);
        const auto fit = horvane::FitPanelText(LinearMeasurer(), {200, 60}, "23:59:59", alignment);
        QCOMPARE(fit.textRect, textRect);
    }

    void repaintArea_data()
    {
        QTest::addColumn<QRect>("oldRect");
        QTest::addColumn<QRect>("newRect");
        QTest::addColumn<QRect>("prefix");
        QTest::addColumn<QRect>("area");
        // The area is the union of the old and new rects minus the unchanged prefix's width: 70 of
        // 80 stays, so only x = 80..90 repaints.
        QTest::newRow("last digit") << QRect(10, 5, 80, 20) << QRect(10, 5, 80, 20)
                                    << QRect(10, 5, 70, 20) << QRect(80, 5, 10, 20);
        // The union is 100 wide; minus a 30-wide prefix, that leaves (40, 5, 70, 20).
        QTest::newRow("longer text") << QRect(10, 5, 80, 20) << QRect(10, 5, 100, 20)
                                     << QRect(10, 5, 30, 20) << QRect(40, 5, 70, 20);
        QTest::newRow("no prefix")
            << QRect(10, 5, 80, 20) << QRect(10, 5, 60, 20) << QRect() << QRect(10, 5, 80, 20);
        QTest::newRow("prefix lower than the union stays whole")
            << QRect(10, 5, 80, 20) << QRect(10, 5, 80, 30) << QRect(10, 5, 30, 20)
            << QRect(10, 5, 80, 30);
        QTest::newRow("same text")
            << QRect(10, 5, 80, 20) << QRect(10, 5, 80, 20) << QRect(10, 5, 80, 20) << QRect();
    }
    void repaintArea()
    {
        QFETCH(QRect, oldRect);
        QFETCH(QRect, newRect);
        QFETCH(QRect, prefix);
        QFETCH(QRect, area);
        QCOMPARE(horvane::RepaintArea(oldRect, newRect, prefix), area);
    }

    void widgetFitsAFixedFontAndRepaintsTheChangedDigit()
    {
        QWidget parent;
        parent.resize(300, 100);
        CClockPanel panel(QStringLiteral("10:48:48"), &parent, QRect(10, 10, 240, 60), kMono, 8);
        // Accepts either an exact match or a resolved family of the same name, so that the
        // measurements below are taken with the requested face.
        QVERIFY(panel.TextFont().exactMatch() || QFontInfo(panel.TextFont()).family() == kMono);

        // The expected height by the rule, measured with the same face.
        int h = 7;
        // Repeats the fitting rule with real metrics: step by 5 from 7 until the text exceeds 240
        // x 60, then go back 10.
        while (true) {
            const QFontMetrics m(CClockPanel::MakeFont(kMono, h));
            if (m.horizontalAdvance("10:48:48") > 240 || m.height() > 60)
                break;
            h += 5;
        }
        QCOMPARE(panel.FontHeight(), h - 10);

        const QFontMetrics m(panel.TextFont());
        const QRect text = panel.TextRect();
        QCOMPARE(text.size(), QSize(m.horizontalAdvance("10:48:48"), m.height()));
        QCOMPARE(text.left(), (240 - text.width()) / 2);
        // Alignment 8 puts the text's last row on row 59, so bottom() + 1 equals the client
        // height.
        QCOMPARE(text.bottom() + 1, 60); // bottom-aligned: touches the bottom

        panel.SetText(QStringLiteral("10:48:49"));
        const int prefixWidth = m.horizontalAdvance("10:48:4");
        // Only the last digit changed, so the repaint starts after the width of "10:48:4" and
        // covers the rest of the text.
        QCOMPARE(panel.LastRepaintArea(), QRect(text.left() + prefixWidth, text.top(),
                                                text.width() - prefixWidth, text.height()));

        panel.SetText(QStringLiteral("10:48:49"));
        // Setting the same text again repaints nothing.
        QVERIFY(panel.LastRepaintArea().isEmpty());
    }

    void newFaceRefits()
    {
        QWidget parent;
        CClockPanel panel(QStringLiteral("23:59:59"), &parent, QRect(0, 0, 200, 60), kMono, 4);
        const int monoHeight = panel.FontHeight();
        panel.SetFontFace(QStringLiteral("DejaVu Sans"));
        QCOMPARE(panel.FontFace(), QStringLiteral("DejaVu Sans"));
        QVERIFY(panel.FontHeight() >= monoHeight);
        // With alignment 4, the refitted text stays vertically centred, at (60 - height) / 2.
        QCOMPARE(panel.TextRect().top(), (60 - panel.TextRect().height()) / 2);
    }

    void childIdsGrow()
    {
        QWidget parent;
        CClockPanel first(QStringLiteral("a"), &parent, QRect(0, 0, 50, 20), kMono, 0);
        CClockPanel second(QStringLiteral("b"), &parent, QRect(0, 0, 50, 20), kMono, 0);
        // Each new panel gets a child id one above the previous panel's.
        QCOMPARE(second.ChildId(), first.ChildId() + 1);
    }
};

QTEST_MAIN(ClockPanelTest)
#include "clock_panel_test.moc"
