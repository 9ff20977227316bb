/*
 * Tests the about dialog built by CClockAboutDlg. The first test checks that the three picture
 * labels carry a pixmap and a tooltip, and checks the title label's font and the close button. A
 * data-driven test matches each credit label's text colour by id. The background test grabs the
 * rendered dialog and compares one pixel near the top-right corner. With the picture flag on, it
 * expects what BuildBackground produces from the tile bitmap; with it off, it expects
 * kPlainBackground. Each test builds its own dialog, so no state carries between them.
 */
#include "horvane/display/background.h"
#include "horvane/display/clock_about_dlg.h"
#include "horvane/res/images.h"
#include "horvane/res/resource_ids.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace horvane::res;

class ClockAboutTest : public QObject
{
    Q_OBJECT

private slots:
    void controls()
    {
        // The bool argument picks the tiled picture background, as the background test below shows
        // for true and false.
        CClockAboutDlg about(true);
        QCOMPARE(about.windowTitle(), QStringLiteral("關於網路校時程式 Horvane"));
        // Each picture id must resolve through Control() to a QLabel, and the id is the failure
        // text, so a missing control names itself.
        for (int id : {IDC_ABOUT_ICON_1, IDC_ABOUT_PICTURE, IDC_ABOUT_ICON_2}) {
            auto* picture = qobject_cast<QLabel*>(about.Control(id));
            QVERIFY2(picture, qPrintable(QString::number(id)));
            QVERIFY(!picture->pixmap().isNull());
            QVERIFY(!picture->toolTip().isEmpty());
        }
        auto* title = qobject_cast<QLabel*>(about.Control(IDC_ABOUT_TITLE));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("  "));
        QCOMPARE(title->font().pixelSize(), 18);
        QCOMPARE(title->font().weight(), QFont::Bold);
        // The close button is found by the numeric id 1, not by a named resource id.
        auto* close = qobject_cast<QPushButton*>(about.Control(1));
        QVERIFY(close);
        QCOMPARE(close->text(), QStringLiteral("關閉"));
    }

    // Five credit ids from 1038 to 1042 share two colours in pairs after the first; the row named
    // title uses 1043.
    void creditColours_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("1038") << 1038 << QColor(200, 0, 255);
        QTest::newRow("1039") << 1039 << QColor(32, 32, 255);
        QTest::newRow("1040") << 1040 << QColor(32, 32, 255);
        QTest::newRow("1041") << 1041 << QColor(176, 32, 32);
        QTest::newRow("1042") << 1042 << QColor(176, 32, 32);
        QTest::newRow("title") << 1043 << QColor(16, 85, 136);
    }
    void creditColours()
    {
        QFETCH(int, id);
        QFETCH(QColor, colour);
        CClockAboutDlg about(true);
        auto* label = qobject_cast<QLabel*>(about.Control(id));
        QVERIFY(label);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        // Every row except 1043 must also show visible text; trimmed() makes a label holding only
        // spaces count as empty.
        if (id != 1043)
            QVERIFY(!label->text().trimmed().isEmpty());
    }

    void background_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::newRow("tiled") << true;
        QTest::newRow("plain grey") << false;
    }
    void background()
    {
        QFETCH(bool, picture);
        CClockAboutDlg about(picture);
        // A corner far from every control shows the background alone.
        const QImage shot = about.grab().toImage();
        // The probe sits 3 pixels in from the top-right corner; for a dialog 400 wide it reads
        // pixel (397, 3).
        const QPoint probe(about.width() - 3, 3);
        const QColor grey = QColor::fromRgb(horvane::kPlainBackground);
        if (picture) {
            // The expected image is built at the dialog's own size from the same tile and flag, so
            // the pixel matches only if the dialog lays out its tiles exactly as BuildBackground
            // does.
            const QImage expected =
                horvane::BuildBackground(about.size(), LoadBitmap(IDB_BG_TILE), true).toImage();
            QCOMPARE(shot.pixelColor(probe), expected.pixelColor(probe));
            // Without this check, a tile that happened to be plain grey at the probe would let the
            // tiled and plain cases pass alike.
            QVERIFY(shot.pixelColor(probe) != grey);
        } else {
            QCOMPARE(shot.pixelColor(probe), grey);
        }
    }
};

QTEST_MAIN(ClockAboutTest)
#include "clock_about_test.moc"
