// The wait dialog ignores the user's attempts to close it and ends only on its worker's Cancel.
#include "zal/bulk/working_tip_dlg.h"
#include "zal/ui/qor_progress_ctrl.h"

#include <QTimer>
#include <QtTest>
#include <thread>

using zal::bulk::CWorkingTipDlg;

// Qt Test runs each private slot as a test function, and a slot named X_data supplies rows to slot
// X, so barModeFromTheConstructor runs once with marquee true and once with it false.
class WorkingTipDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void barModeFromTheConstructor_data()
    {
        QTest::addColumn<bool>("marquee");
        QTest::newRow("moving block") << true;
        QTest::newRow("filling bar") << false;
    }
    void barModeFromTheConstructor()
    {
        QFETCH(bool, marquee);
        CWorkingTipDlg dialog(marquee);
        QCOMPARE(dialog.Bar()->IsMarquee(), marquee);
        QCOMPARE(dialog.Bar()->Maximum(), 100.0f);
        QCOMPARE(dialog.Bar()->GetPos(), 0.0f);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Please Wait..."));
    }

    void onlyTheWorkersCancelClosesIt()
    {
        CWorkingTipDlg dialog(false);
        bool stillOpenAfterUser = false;
        std::thread worker;
        // The zero-delay timer fires only after exec() has started the dialog's event loop, so the
        // Escape key and close() reach a shown dialog; the worker is started from inside the loop
        // and polls until the dialog reports it is shown to the worker before posting anything.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.close();
            stillOpenAfterUser = dialog.isVisible();
            QVERIFY(dialog.Bar()->IsAnimating());
            worker = std::thread([&dialog] {
                while (!dialog.IsShownForWorker())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                dialog.PostProgress(40);
                dialog.PostProgress(100); // the bar's own "full" message must not close it
                dialog.PostProgress(70);
                dialog.PostClose();
            });
        });
        // exec() blocks until PostClose ends the loop, and the join that follows keeps the dialog
        // alive while the worker still holds its reference.
        const int result = dialog.exec();
        worker.join();
        QVERIFY(stillOpenAfterUser);
        QCOMPARE(result, int(QDialog::Rejected));
        // Positions are applied in the order they were posted rather than kept as a maximum, so
        // 40, 100 and 70 leave the bar at 70.
        QCOMPARE(dialog.Bar()->GetPos(), 70.0f);
        QVERIFY(!dialog.IsShownForWorker());
        QVERIFY(!dialog.Bar()->IsAnimating());
    }
};

QTEST_MAIN(WorkingTipDlgTest)
#include "working_tip_dlg_test.moc"
