/*
 * Checks CTimedMessageDlg, a self-closing message window that shows its text and a countdown. The
 * window writes itself into the pointer it is given. It sets that pointer back to null when it
 * goes away, whether the countdown ends, close() is called or Escape is pressed. The tests watch
 * that pointer and never delete the window themselves.
 */
#include "horvane/display/timed_message_dlg.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

using horvane::display::CTimedMessageDlg;

class TimedMessageDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void countsDownAndClosesItself()
    {
        CTimedMessageDlg* window = nullptr;
        QElapsedTimer clock;
        clock.start();
        // The last argument shortens each countdown step to 100 ms.
        new CTimedMessageDlg(nullptr, QStringLiteral("網路校時程式說明"),
                             QStringLiteral("first\rsecond"), 3, &window,
                             std::chrono::milliseconds(100));
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("網路校時程式說明"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("message"))->text(),
                 QStringLiteral("first\nsecond"));
        QCOMPARE(window->countText(), QStringLiteral("3"));
        // "0" shows only for the moment before the window closes.
        for (const char* shown : {"2", "1"}) {
            QTRY_COMPARE_WITH_TIMEOUT(window != nullptr ? window->countText() : QString(),
                                      QString::fromLatin1(shown), 1000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(window == nullptr, 1000);
        // Three 100 ms steps must pass before the window closes; 290 leaves slack for timer
        // rounding.
        QVERIFY(clock.elapsed() >= 290);
    }

    void closingEarlyClearsTheOwnersPointer()
    {
        CTimedMessageDlg* window = nullptr;
        new CTimedMessageDlg(nullptr, QStringLiteral("c"), QStringLiteral("t"), 30, &window);
        QPointer<CTimedMessageDlg> guard(window);
        window->close();
        // The QPointer going null shows that the window deletes itself after closing rather than
        // only hiding.
        QTRY_VERIFY(guard.isNull());
        QVERIFY(window == nullptr);
    }

    void escapeCloses()
    {
        CTimedMessageDlg* window = nullptr;
        new CTimedMessageDlg(nullptr, QStringLiteral("c"), QStringLiteral("t"), 30, &window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(window == nullptr);
    }
};

QTEST_MAIN(TimedMessageDlgTest)
#include "timed_message_dlg_test.moc"
