/*
 * Drives the display-format and font dialogs through their accessors for the inner widgets. The
 * format dialog is built from a time index, a date index and a show-date flag, and it lists
 * rendered samples rather than format codes. The font dialog takes the current face, a time
 * format, a callback that renders that format, and optionally its own list of faces. It keeps a
 * live preview in step with both the highlighted face and the callback's output.
 */
#include "horvane/display/clock_panel.h"
#include "horvane/display/display_format_dlg.h"
#include "horvane/display/font_dlg.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

class DisplayDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void formatDialogListsTheSamplesInTableOrder()
    {
        CDisplayFormatDlg dialog(2, 4, true); // "%H:%M" and "%a, %b %d, %Y"
        QStringList times;
        for (int i = 0; i < dialog.TimeList()->count(); ++i)
            times << dialog.TimeList()->item(i)->text();
        // The lists hold rendered samples in table order, so time index 2 selects "23:59" and date
        // index 4 selects the long date.
        QCOMPARE(times, (QStringList{"11:59:59 AM", "11:59 AM", "23:59", "23:59:59"}));
        QStringList dates;
        for (int i = 0; i < dialog.DateList()->count(); ++i)
            dates << dialog.DateList()->item(i)->text();
        QCOMPARE(dates, (QStringList{"1998/01/01", "Thu 1998/01/01", "01/01/98", "Thu 01/01/98",
                                     "Thu, Jan 1, 1998"}));
        QCOMPARE(dialog.TimeList()->currentItem()->text(), QStringLiteral("23:59"));
        QCOMPARE(dialog.DateList()->currentItem()->text(), QStringLiteral("Thu, Jan 1, 1998"));
        QVERIFY(dialog.ShowDateBox()->isChecked());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("時間及日期顯示格式設定"));
    }

    void formatDialogOkReadsTheChoice_data()
    {
        QTest::addColumn<int>("timeRow");
        QTest::addColumn<int>("dateRow");
        QTest::addColumn<bool>("showDate");
        QTest::addColumn<int>("timeIndex");
        QTest::addColumn<int>("dateIndex");
        QTest::newRow("chosen") << 1 << 3 << false << 1 << 3;
        // With no current row in either list, accepting falls back to index 0 for both.
        QTest::newRow("nothing selected") << -1 << -1 << true << 0 << 0;
    }
    void formatDialogOkReadsTheChoice()
    {
        QFETCH(int, timeRow);
        QFETCH(int, dateRow);
        QFETCH(bool, showDate);
        QFETCH(int, timeIndex);
        QFETCH(int, dateIndex);
        CDisplayFormatDlg dialog(3, 0, true);
        dialog.TimeList()->setCurrentRow(timeRow);
        dialog.DateList()->setCurrentRow(dateRow);
        if (timeRow < 0)
            dialog.TimeList()->clearSelection();
        if (dateRow < 0)
            dialog.DateList()->clearSelection();
        dialog.ShowDateBox()->setChecked(showDate);
        // The getters are read only after accept(), once the dialog has taken its choice from the
        // widgets.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.TimeIndex(), timeIndex);
        QCOMPARE(dialog.DateIndex(), dateIndex);
        QCOMPARE(dialog.ShowDate(), showDate);
    }

    void fontPreviewFollowsTheHighlightedFaceAndTheClock()
    {
        const QStringList faces{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                                QStringLiteral("Liberation Serif")};
        QString now = QStringLiteral("10:48:48");
        CMyFontDialog dialog(
            QStringLiteral("DejaVu Serif"), QStringLiteral("%H:%M:%S"),
            [&now](const QString& format) {
                // The callback answers only for the format the dialog was given. It reads `now` by
                // reference, so changing `now` later stands for the clock ticking.
                return format == QLatin1String("%H:%M:%S") ? now : QString();
            },
            faces);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("字型選取："));
        QCOMPARE(dialog.FaceList()->currentItem()->text(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(dialog.Preview()->FontFace(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(dialog.Preview()->Text(), QStringLiteral("10:48:48"));
        QCOMPARE(dialog.Preview()->Alignment(), 4);

        dialog.FaceList()->setCurrentRow(2);
        QCOMPARE(dialog.FaceEdit()->text(), QStringLiteral("Liberation Serif"));
        // The preview catches up within 150 ms rather than at once, so the check polls instead of
        // comparing a single time.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.Preview()->FontFace(), QStringLiteral("Liberation Serif"),
                                  150);
        now = QStringLiteral("10:48:49");
        // Only `now` changes here, so the new text shows that the preview asks the callback again
        // by itself.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.Preview()->Text(), QStringLiteral("10:48:49"), 150);
        QCOMPARE(dialog.SelectedFace(), QStringLiteral("Liberation Serif"));

        // Typing picks the first face it begins.
        dialog.FaceEdit()->setFocus();
        dialog.FaceEdit()->clear();
        QTest::keyClicks(dialog.FaceEdit(), QStringLiteral("DejaVu Sa"));
        // "DejaVu Sa" begins only "DejaVu Sans" in the list, so that face is highlighted and
        // becomes the selection.
        QCOMPARE(dialog.FaceList()->currentItem()->text(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(dialog.SelectedFace(), QStringLiteral("DejaVu Sans"));
        dialog.reject();
    }

    void fontDialogOffersTheSystemsFacesByDefault()
    {
        CMyFontDialog dialog(QStringLiteral("DejaVu Sans"), QStringLiteral("%H:%M"),
                             [](const QString&) { return QStringLiteral("23:59"); });
        // Without a face list the dialog fills itself from the system, so this test needs DejaVu
        // Sans to be installed.
        QVERIFY(dialog.FaceList()->count() > 0);
        QVERIFY(!dialog.FaceList()
                     ->findItems(QStringLiteral("DejaVu Sans"), Qt::MatchExactly)
                     .isEmpty());
    }
};

QTEST_MAIN(DisplayDialogsTest)
#include "display_dialogs_test.moc"
