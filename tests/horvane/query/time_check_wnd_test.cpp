#include "engine_fakes.h"
#include "horvane/display/timed_message_dlg.h"
#include "horvane/query/time_check_wnd.h"
#include "horvane/settings/settings_store.h"

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

using horvane::display::CTimedMessageDlg;
using horvane::query::CTimeCheckWnd;

namespace {
// Stands for the clock frame: counts the mouse events that reach it.
class FrameStandIn : public QWidget
{
public:
    // Counts of the clicks that reach the frame, meaning the column did not handle them.
    int presses = 0;
    int doubleClicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
};

// Counts visible message windows to check that help and error windows are never duplicated.
int OpenMessageWindows()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<CTimedMessageDlg*>(w) != nullptr && w->isVisible()) {
            ++count;
        }
    }
    return count;
}

// Rows are 18 px high, and x = 9 is the middle of the column, so row 3 is at (9, 63).
QPoint RowCentre(int row)
{
    return QPoint(9, row * 18 + 9);
}
} // namespace

class TimeCheckWndTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_store = std::make_unique<horvane::settings::SettingsStore>(
            m_dir.filePath(QStringLiteral("horvane.conf")));
        m_store->setHost(QStringLiteral("127.0.0.1"));
        m_store->setCheckTimePeriodically(false);
        m_store->setAutomaticallyCorrectSystemTime(false);
        // Requests sent to this socket are never answered, which keeps a started query waiting.
        QVERIFY(m_silent.bind(QHostAddress::LocalHost, 0));
        m_setter = std::make_shared<FakeClockSetter>();
        horvane::query::TimeCheckServices s;
        s.clock = std::make_shared<FakeClock>();
        s.clockSetter = m_setter;
        s.timers = std::make_shared<FakeTimerFactory>();
        s.beep = [] {};
        s.alert = [](const QString&) {};
        s.sntpPort = m_silent.localPort();
        m_frame = std::make_unique<FrameStandIn>();
        m_frame->resize(300, 120);
        // The frame is the column's parent and owns it; m_column is only a pointer, and resetting
        // m_frame deletes it.
        m_column = new CTimeCheckWnd(*m_store, true, s, m_frame.get());
        m_column->move(1, 30);
    }

    void cleanup()
    {
        // The frame goes first so the column and its windows are gone before the socket closes.
        // processEvents runs the pending deletions before the open windows are counted.
        m_frame.reset();
        m_silent.close();
        QCoreApplication::processEvents();
        QCOMPARE(OpenMessageWindows(), 0);
    }

    // Five rows of 18 px make 90.
    void columnIsEighteenByNinety() { QCOMPARE(m_column->size(), QSize(18, 90)); }

    void helpOnTheWaitingRowOpensOneWindowAtATime()
    {
        // With no answer, the query sits at status 9, the waiting icon in row 3.
        m_column->StartQuery();
        QCOMPARE(m_column->GetStatus(), 9);
        QTest::mouseClick(m_column, Qt::LeftButton, {}, RowCentre(3));
        CTimedMessageDlg* help = m_column->helpWindow();
        QVERIFY(help != nullptr);
        QCOMPARE(help->windowTitle(), QStringLiteral("網路校時程式說明"));
        QCOMPARE(help->message(),
                 QStringLiteral("顯示 W 代表程式正在等候主機\r127.0.0.1 回應校時要求"));
        // A help window's count text starts at 15.
        QCOMPARE(help->countText(), QStringLiteral("15"));
        QTest::mouseClick(m_column, Qt::LeftButton, {}, RowCentre(0));
        // A second click while help is open reuses the same window. The column handles the clicks
        // itself, so the frame's press count stays 0.
        QCOMPARE(m_column->helpWindow(), help);
        QCOMPARE(OpenMessageWindows(), 1);
        QCOMPARE(m_frame->presses, 0);

        // Closed early, the pointer is cleared and the next click opens a new window.
        help->close();
        // The pointer is cleared only after the close has been processed, so QTRY polls for it.
        QTRY_VERIFY(m_column->helpWindow() == nullptr);
        QTest::mouseClick(m_column, Qt::LeftButton, {}, RowCentre(2));
        QVERIFY(m_column->helpWindow() != nullptr);
        QCOMPARE(m_column->helpWindow()->message(),
                 QStringLiteral("顯示 S 代表程式已順利向主機\r127.0.0.1\r送出校時要求"));
    }

    void clicksWithoutHelpReachTheFrame()
    {
        // Status 10 draws no icons, so there is no help to show and the press passes on to the
        // frame.
        QCOMPARE(m_column->GetStatus(), 10);
        QTest::mouseClick(m_column, Qt::LeftButton, {}, RowCentre(4));
        QCOMPARE(m_frame->presses, 1);
        QVERIFY(m_column->helpWindow() == nullptr);
        m_column->SetStatus(0);
        // Right clicks and double clicks also pass on to the frame and open no help.
        QTest::mouseClick(m_column, Qt::RightButton, {}, RowCentre(4));
        QCOMPARE(m_frame->presses, 2);
        QTest::mouseDClick(m_column, Qt::LeftButton, {}, RowCentre(1));
        QCOMPARE(m_frame->doubleClicks, 1);
        QVERIFY(m_column->helpWindow() == nullptr);
    }

    void failedCorrectionsOpenOneErrorWindow()
    {
        m_setter->failWith = QStringLiteral("Operation not permitted");
        m_column->SetOffset(1.5);
        m_column->CorrectSystemClock();
        CTimedMessageDlg* error = m_column->errorWindow();
        QVERIFY(error != nullptr);
        // A second failure calls the setter again but reuses the open error window.
        m_column->CorrectSystemClock();
        QCOMPARE(m_column->errorWindow(), error);
        QCOMPARE(OpenMessageWindows(), 1);
        QCOMPARE(m_setter->calls.size(), 2);
        QCOMPARE(error->windowTitle(), QStringLiteral("NTP 校時錯誤訊息"));
        // An error window's count text starts at 30.
        QCOMPARE(error->countText(), QStringLiteral("30"));
        QCOMPARE(
            error->message(),
            QStringLiteral(
                "權限不足無法更改系統時間\r請關閉自動更改時間選項\r\r(Operation not permitted)"));
        // The failed correction leaves the offset as it was.
        QCOMPARE(m_column->GetOffset(), 1.5);
    }

    void eachPaintSwitchesABlinkingStatus()
    {
        // Each grab paints once and switches to the partner status, 8 and 9 in turn. Status 0 has
        // itself as its partner, so it stays.
        m_column->SetStatus(8);
        QCOMPARE(m_column->GetStatus(), 9);
        m_column->grab();
        QCOMPARE(m_column->GetStatus(), 8);
        m_column->grab();
        QCOMPARE(m_column->GetStatus(), 9);
        m_column->SetStatus(0);
        m_column->grab();
        QCOMPARE(m_column->GetStatus(), 0);
    }

    void failureIconBlinksWithTheFramesTick()
    {
        // Once the frame is shown, paints happen on their own, so the status changes are awaited
        // with QTRY.
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        m_column->SetStatus(1);
        QTRY_COMPARE(m_column->GetStatus(), 1); // painted once: switched to its partner
        // Each call switches between failure statuses 1 and 2, seen after the repaint it causes.
        m_column->BlinkFailureIcon();
        QTRY_COMPARE(m_column->GetStatus(), 2);
        m_column->BlinkFailureIcon();
        QTRY_COMPARE(m_column->GetStatus(), 1);
    }

    void theIconsAreDrawn()
    {
        // Status 0 draws only in row 4. The centre of row 4 must have some opacity, and some pixel
        // there must differ from the corner pixel (0, 0), which lies in the empty row 0.
        m_column->SetStatus(0);
        const QImage image = m_column->grab().toImage();
        // The N icon in row 4; nothing in row 0.
        QVERIFY(image.pixelColor(RowCentre(4)).alpha() > 0);
        bool drawn = false;
        for (int y = 4 * 18; y < 4 * 18 + 18; ++y) {
            for (int x = 0; x < 18; ++x) {
                drawn = drawn || image.pixelColor(x, y) != image.pixelColor(0, 0);
            }
        }
        QVERIFY(drawn);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<horvane::settings::SettingsStore> m_store;
    std::shared_ptr<FakeClockSetter> m_setter;
    std::unique_ptr<FrameStandIn> m_frame;
    CTimeCheckWnd* m_column = nullptr;
    QUdpSocket m_silent;
};

QTEST_MAIN(TimeCheckWndTest)
#include "time_check_wnd_test.moc"
