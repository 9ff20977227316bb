/*
 * Tests CClockFrame, the clock's main window, against a SettingsStore kept in a new temporary
 * directory for each test. Every outside effect goes through CClockFrame::Options: m_screen gives
 * a fixed screen, FakeClockSetter counts clock writes, and beep, alert and notice do nothing.
 * There is no tray icon, and queries use a loopback host with periodic checks and automatic
 * correction off. MakeFrame builds these options, lets an optional Tweak override them, then
 * constructs the frame over the store, and StoredRect reads the stored panel edges back as a
 * QRect. Tests drive the frame through OnCommand, emitted face and menu signals or moves, then
 * check geometry, action state and what reached the store.
 */
#include "horvane/display/clock_face.h"
#include "horvane/display/clock_frame.h"
#include "horvane/display/clock_panel.h"
#include "horvane/display/display_format_dlg.h"
#include "horvane/display/font_dlg.h"
#include "horvane/display/zone_watcher.h"
#include "horvane/platform/clock_setter.h"
#include "horvane/query/time_check_wnd.h"
#include "horvane/res/resource_ids.h"
#include "horvane/settings/settings_store.h"
#include "horvane/settings/time_settings_dlg.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace horvane;
using namespace horvane::res;
using horvane::settings::SettingsStore;

namespace {

// Records what would have been set; the real clock is never touched.
class FakeClockSetter : public platform::ClockSetter
{
public:
    // Counts each call and reports success whatever time and second argument arrive, so correction
    // paths carry on as if the clock had been set.
    platform::ClockSetResult setTime(qint64, int) override
    {
        ++calls;
        return {true, {}};
    }
    // Stays 0 when only menus are refreshed; correctClockCommandFollowsTheEngine relies on that.
    int calls = 0;
};

} // namespace

class ClockFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new directory per test means every test starts from an empty settings file.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settings = std::make_unique<SettingsStore>(m_dir->filePath("horvane.conf"));
        // No query may leave this machine: no periodic start, and a loopback host.
        m_settings->setCheckTimePeriodically(false);
        m_settings->setHost("127.0.0.1");
        m_settings->setAutomaticallyCorrectSystemTime(false);
        m_clockSetter = std::make_shared<FakeClockSetter>();
        // Reset here because firstStartAtTheBottomLeft overwrites m_screen, and the next test must
        // not inherit that screen.
        m_screen = QRect(0, 0, 1024, 768);
    }
    void cleanup()
    {
        // The store goes first because its file lives inside the directory removed next.
        m_settings.reset();
        m_dir.reset();
    }

    void firstStartAtTheBottomLeft_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("window");
        // The default window is anchored at the bottom-left, and its size scales with the screen:
        // 1024 x 768 gives 270 x 128 at y = 768 - 128 = 640, and 1600 x 1200 gives 400 x 200 at y
        // = 1000.
        QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(0, 640, 270, 128);
        QTest::newRow("1600x1200") << QRect(0, 0, 1600, 1200) << QRect(0, 1000, 400, 200);
    }
    void firstStartAtTheBottomLeft()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, window);
        m_screen = screen;
        auto frame = MakeFrame();
        QCOMPARE(frame->Position(), QStringLiteral("BottomLeft"));
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // frameGeometry includes any window frame, and the same outer rectangle must already be in
        // the store after the first show.
        QCOMPARE(frame->frameGeometry(), window);
        QCOMPARE(StoredRect(), window);
    }

    void storedRectOffScreenFallsBack()
    {
        // Edges 2000..2300 lie right of the 1024-wide screen, so the frame ignores them and uses
        // the default rect, given here as left, top, right, bottom.
        m_settings->setPanelRect(2000, 100, 2300, 200);
        auto frame = MakeFrame();
        QCOMPARE(frame->PanelRect(), (WinRect{0, 640, 270, 768}));
        // A rectangle fully on screen is kept as stored, and since it matches no corner the
        // position reads AnyPlace.
        m_settings->setPanelRect(100, 100, 400, 250);
        auto second = MakeFrame();
        QCOMPARE(second->PanelRect(), (WinRect{100, 100, 400, 250}));
        QCOMPARE(second->Position(), QStringLiteral("AnyPlace"));
    }

    void movingWritesTheRectangleAtOnce()
    {
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // The size stays 270 x 128, so the stored right is 100 + 270 = 370 and the bottom is 200 +
        // 128 = 328.
        frame->move(100, 200);
        // A second store on the same file sees what a killed program would leave.
        const SettingsStore reader(m_dir->filePath("horvane.conf"));
        QCOMPARE(reader.panelRectLeft(), 100);
        QCOMPARE(reader.panelRectTop(), 200);
        QCOMPARE(reader.panelRectRight(), 370);
        QCOMPARE(reader.panelRectBottom(), 328);
        // Any move off a corner changes the reported position to AnyPlace.
        QCOMPARE(frame->Position(), QStringLiteral("AnyPlace"));
    }

    void draggingTheFaceMovesTheWindow()
    {
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        CClockFace* face = frame->Face();
        // Pressing at (50, 700) and dragging to (250, 400) is a delta of (200, -300), which moves
        // the window from (0, 640) to (200, 340): the frame follows the delta, not the absolute
        // point.
        emit face->LeftPressed(QPoint(50, 700));
        emit face->LeftDragged(QPoint(51, 700)); // a twitch is no drag
        QCOMPARE(frame->frameGeometry().topLeft(), QPoint(0, 640));
        emit face->LeftDragged(QPoint(250, 400));
        emit face->LeftReleased();
        // Once the drag ends, the new top-left is also in the store.
        QCOMPARE(frame->frameGeometry().topLeft(), QPoint(200, 340));
        QCOMPARE(m_settings->panelRectLeft(), 200);
        QCOMPARE(m_settings->panelRectTop(), 340);

        // With the title bar the face does not drag.
        frame->SetTitleBar();
        // The position is recorded so that any move by the next drag would show up as a
        // difference.
        const QPoint before = frame->frameGeometry().topLeft();
        emit face->LeftPressed(QPoint(250, 400));
        emit face->LeftDragged(QPoint(450, 500));
        QCOMPARE(frame->frameGeometry().topLeft(), before);
    }

    void zoneChangeStartsAQuery()
    {
        // The zone is fixed before the frame exists, so the watcher starts from a known value.
        qputenv("TZ", "UTC0");
        auto frame = MakeFrame(true, true);
        QVERIFY(frame->ZoneWatcher());
        QSignalSpy changed(frame.get(), &CClockFrame::TimeZoneChanged);

        // With TZ unchanged, CheckZone emits nothing and starts no query.
        frame->ZoneWatcher()->CheckZone(); // nothing changed
        QCOMPARE(changed.count(), 0);
        QVERIFY(!frame->TimeCheck()->IsQueryRunning());

        qputenv("TZ", "CST-8");
        // A new offset emits TimeZoneChanged once and starts a query, which goes only to the
        // loopback host set in init.
        frame->ZoneWatcher()->CheckZone();
        QCOMPARE(changed.count(), 1);
        QVERIFY(frame->TimeCheck()->IsQueryRunning()); // towards 127.0.0.1
        // Ending the query here lets the next zone change start its own.
        frame->TimeCheck()->OnQueryCleanup();

        qputenv("TZ", "CST-8CDT"); // same offset, daylight saving now
        // The standard offset is the same, but adding daylight saving still counts as a change and
        // emits again.
        frame->ZoneWatcher()->CheckZone();
        QCOMPARE(changed.count(), 2);
        frame->TimeCheck()->OnQueryCleanup();
        // Removing TZ keeps later tests from inheriting a fixed zone.
        qunsetenv("TZ");
    }

    void cornerMoveToBottomRight()
    {
        m_settings->setPanelRect(300, 200, 570, 328);
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // From a stored 270 x 128 rect, bottom-right puts the window at x = 1024 - 270 = 754 and y
        // = 768 - 128 = 640.
        frame->OnCommand(ID_BOTTOM_RIGHT);
        QCOMPARE(frame->frameGeometry(), QRect(754, 640, 270, 128));
        QCOMPARE(frame->Position(), QStringLiteral("BottomRight"));
        QCOMPARE(StoredRect(), QRect(754, 640, 270, 128));
        // Check marks are refreshed when a menu is about to show; ActionsFor returns the actions
        // for one command id across all menus.
        emit frame->ContextMenu()->aboutToShow();
        for (QAction* action : frame->ActionsFor(ID_BOTTOM_RIGHT))
            QVERIFY(action->isChecked());
        for (QAction* action : frame->ActionsFor(ID_TOP_LEFT))
            QVERIFY(!action->isChecked());
    }

    void storedFormats_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("written");
        // A stored sample time maps back to the %-code format that produces it.
        QTest::newRow("a sample") << "11:59 AM"
                                  << "%I:%M %p"
                                  << "11:59 AM";
        // A stored value that is itself a %-code format matches no sample, so the frame falls back
        // to its default format and writes that format's sample back.
        QTest::newRow("a format is no sample") << "%H:%M"
                                               << "%I:%M:%S %p"
                                               << "11:59:59 AM";
    }
    void storedFormats()
    {
        QFETCH(QString, stored);
        QFETCH(QString, format);
        QFETCH(QString, written);
        m_settings->setTimeFormat(stored);
        auto frame = MakeFrame();
        QCOMPARE(frame->TimeFormat(), format);
        // The panel shows the engine's corrected time in the chosen format.
        QCOMPARE(frame->TimePanel()->Text(), frame->TimeCheck()->FormatCorrectedTime(format));
        frame->SaveSettings();
        QCOMPARE(m_settings->timeFormat(), written);
    }

    void correctClockCommandFollowsTheEngine()
    {
        auto frame = MakeFrame();
        // An offset of 2.5 appears in the command label with three decimals, as 2.500.
        frame->TimeCheck()->SetOffset(2.5);
        emit frame->ContextMenu()->aboutToShow();
        const auto actions = frame->ActionsFor(ID_CORRECT_CLOCK);
        QCOMPARE(actions.size(), 3); // menu bar, context menu, tray menu
        for (QAction* action : actions) {
            QVERIFY(action->isEnabled());
            QCOMPARE(action->text(), QStringLiteral("更改系統時間(系統落後 2.500 秒)"));
        }
        // Refreshing the menus never sets the clock.
        QCOMPARE(m_clockSetter->calls, 0);

        // With automatic correction on, the manual command is disabled and its label loses the
        // offset. Showing only the tray menu refreshes the actions in all three menus.
        frame->TimeCheck()->SetAutoCorrect(true);
        emit frame->TrayMenu()->aboutToShow();
        for (QAction* action : actions) {
            QVERIFY(!action->isEnabled());
            QCOMPARE(action->text(), QStringLiteral("更改系統時間"));
        }
    }

    void withoutNetworkQueriesAreGreyed()
    {
        // Without the network, both the query and the correct-clock commands are disabled in every
        // menu.
        auto frame = MakeFrame(false);
        emit frame->TrayMenu()->aboutToShow();
        for (int id : {ID_QUERY_TIME, ID_CORRECT_CLOCK})
            for (QAction* action : frame->ActionsFor(id))
                QVERIFY(!action->isEnabled());
    }

    void trayClicksToggleShowMinimized()
    {
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // A single click (Trigger) hides the window and stores ShowMinimized.
        frame->OnTrayActivated(QSystemTrayIcon::Trigger);
        QVERIFY(frame->IsHidden());
        QVERIFY(!frame->isVisible());
        QCOMPARE(m_settings->showMinimized(), true);

        // Only Trigger toggles the window; a double click leaves the state alone.
        frame->OnTrayActivated(QSystemTrayIcon::DoubleClick); // ignored
        QVERIFY(frame->IsHidden());

        frame->OnTrayActivated(QSystemTrayIcon::Trigger);
        QVERIFY(!frame->IsHidden());
        QVERIFY(frame->isVisible());
        QCOMPARE(m_settings->showMinimized(), false);
    }

    void titleBarToggle()
    {
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // By default the window is frameless and its menu bar is hidden.
        QVERIFY(frame->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!frame->menuBar()->isVisible());

        // A double click on the face turns on the title bar together with the window frame, the
        // menu bar, the sunken edge and the stored TitleBar flag.
        emit frame->Face()->LeftDoubleClicked();
        QVERIFY(frame->HasTitleBar());
        QVERIFY(!(frame->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(frame->menuBar()->isVisible());
        QVERIFY(frame->Face()->HasSunkenEdge());
        QCOMPARE(m_settings->titleBar(), true);

        // The menu command turns it off again and stores false.
        frame->OnCommand(ID_TITLE_BAR);
        QVERIFY(!frame->HasTitleBar());
        QCOMPARE(m_settings->titleBar(), false);
    }

    void dateLineLayout()
    {
        m_settings->setShowDate(false);
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QVERIFY(!frame->DatePanel());
        CClockPanel* time = frame->TimePanel();
        // Alignment codes follow the panel tests: 0 top, 4 centred, 8 bottom. Without a date, the
        // time panel is centred over the whole 240 x 122 area.
        QCOMPARE(time->Alignment(), 4);
        QCOMPARE(time->geometry(), QRect(19, 3, 240, 122));
        // The time-check strip sits left of the panels, and its bottom row, 35 + 90 - 1 = 124,
        // lines up with theirs.
        QCOMPARE(frame->TimeCheck()->geometry(), QRect(1, 35, 18, 90));

        m_settings->setShowDate(true);
        auto dated = MakeFrame();
        dated->show();
        QVERIFY(QTest::qWaitForWindowExposed(dated.get()));
        QVERIFY(dated->DatePanel());
        // With a date, the time is bottom-aligned in the top 73 rows, and the date takes 48 rows
        // from y = 77; 73 + 1-row gap + 48 = 122, so both layouts end at row 124.
        QCOMPARE(dated->TimePanel()->Alignment(), 8);
        QCOMPARE(dated->TimePanel()->geometry(), QRect(19, 3, 240, 73));
        QCOMPARE(dated->DatePanel()->geometry(), QRect(19, 77, 240, 48));
        QCOMPARE(dated->DatePanel()->Text(),
                 dated->TimeCheck()->FormatCorrectedTime(dated->DateFormat()));
    }

    void showsTheCorrectedTime()
    {
        auto frame = MakeFrame();
        frame->TimeCheck()->SetOffset(7200.9); // whole seconds only: two hours ahead
        const QString format = frame->TimeFormat();
        // Polls for up to 2000 ms until the panel refreshes to the new offset.
        QTRY_COMPARE_WITH_TIMEOUT(frame->TimePanel()->Text(),
                                  frame->TimeCheck()->FormatCorrectedTime(format), 2000);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The tolerance of 1 allows for a second ticking between the engine's read and this one;
        // the .9 fraction is dropped.
        QVERIFY(qAbs(frame->TimeCheck()->GetCorrectedTime() - (now + 7200)) <= 1);
    }

    void closingWritesTheDisplaySettings()
    {
        // "%H:%M" is a format rather than a sample, so on close it comes back as the default
        // sample, as in storedFormats.
        m_settings->setTimeFormat("%H:%M");
        m_settings->setDateFormat("Thu 01/01/98");
        m_settings->setFontface("DejaVu Serif");
        m_settings->setTopmost(true);
        m_settings->setShowBgImg(false);
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // Wipe what start-up read, so that only the close can bring the values back.
        for (const char* key : {"TimeFormat", "DateFormat", "Fontface", "Topmost", "TitleBar",
                                "ShowDate", "ShowBgImg"})
            m_settings->remove(key);

        // Closing must emit Exited exactly once.
        QSignalSpy exited(frame.get(), &CClockFrame::Exited);
        frame->close();
        QCOMPARE(exited.count(), 1);
        // TitleBar and ShowDate were never set in this test, so their values come from the frame's
        // own start-up state.
        QCOMPARE(m_settings->readString("TimeFormat", {}), QStringLiteral("11:59:59 AM"));
        QCOMPARE(m_settings->readString("DateFormat", {}), QStringLiteral("Thu 01/01/98"));
        QCOMPARE(m_settings->readString("Fontface", {}), QStringLiteral("DejaVu Serif"));
        QCOMPARE(m_settings->readInt("Topmost", -1), 1);
        QCOMPARE(m_settings->readInt("TitleBar", -1), 0);
        QCOMPARE(m_settings->readInt("ShowDate", -1), 1);
        QCOMPARE(m_settings->readInt("ShowBgImg", -1), 0);
    }

    void exitCommandSavesAndCloses()
    {
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // With the key removed, only the exit command can put the font face back; it writes the
        // frame's default face.
        m_settings->remove("Fontface");
        QSignalSpy exited(frame.get(), &CClockFrame::Exited);
        frame->OnCommand(ID_APP_EXIT);
        QCOMPARE(exited.count(), 1);
        QVERIFY(!frame->isVisible());
        QCOMPARE(m_settings->readString("Fontface", {}), QStringLiteral("Times New Roman"));
    }

    void minimizeIsEnabledAtStartWithTheTitleBar()
    {
        // The menu bar's own "最小化" has no pop-up that would update it when opened.
        m_settings->setTitleBar(true);
        // The tray icon is turned on and reported available, and the minimize actions must be
        // enabled straight after construction, before any menu shows.
        auto frame = MakeFrame(true, false, [](CClockFrame::Options& o) {
            o.trayIcon = true;
            o.trayAvailable = true;
        });
        const auto actions = frame->ActionsFor(ID_MINIMIZE);
        QVERIFY(!actions.isEmpty());
        for (QAction* action : actions)
            QVERIFY(action->isEnabled());
    }

    void titleBarWindowRestoresItsOuterRectangle()
    {
        m_settings->setTitleBar(true);
        // The store holds the outer rect (100, 100)-(502, 295), which is 402 x 195.
        m_settings->setPanelRect(100, 100, 502, 295);
        for (int start = 0; start < 3; ++start) {
            // Margins of 1, 24, 1, 1 put the client area at (101, 124), sized 400 x 170. Three
            // starts in a row must restore the same rect, so loading and saving never drift by the
            // margins.
            auto frame = MakeFrame(true, false, WithFrame(QMargins(1, 24, 1, 1)));
            frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
            QCOMPARE(frame->geometry(), QRect(101, 124, 400, 170));
            QCOMPARE(StoredRect(), QRect(100, 100, 402, 195));
        }
    }

    void titleBarTurnedOnKeepsTheWindowInsideTheScreen()
    {
        auto frame = MakeFrame(true, false, WithFrame(QMargins(1, 24, 1, 1)));
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // With no title bar, the stored rect is the default bottom-left one.
        QCOMPARE(StoredRect(), QRect(0, 640, 270, 128));
        frame->OnCommand(ID_TITLE_BAR);
        QCOMPARE(StoredRect(), QRect(0, 640, 270, 128));
        // Turning on the title bar keeps the outer rect and shrinks the client: y = 640 + 24 =
        // 664, and the height is 128 - 25 = 103.
        QCOMPARE(frame->geometry(), QRect(1, 664, 268, 103));

        frame->OnCommand(ID_TITLE_BAR);
        frame->move(900, 700); // partly off the screen
        frame->OnCommand(ID_TITLE_BAR);
        // Turning the title bar on while partly off screen pulls the window back inside, to x =
        // 1024 - 270 = 754 and y = 768 - 128 = 640.
        QCOMPARE(StoredRect(), QRect(754, 640, 270, 128));
    }

    void moveWritesTheRectangleWithOneFlush()
    {
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        // flushCount shows how many times the store wrote its file.
        int before = m_settings->flushCount();
        frame->move(100, 200);
        QCOMPARE(m_settings->flushCount() - before, 1);
        before = m_settings->flushCount();
        frame->move(100, 200); // nowhere new: nothing written
        QCOMPARE(m_settings->flushCount() - before, 0);
    }

    void bareClockIsResizedByItsEdges()
    {
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        CClockFace* face = frame->Face();
        QSignalSpy resize(face, &CClockFace::ResizePressed);
        QSignalSpy press(face, &CClockFace::LeftPressed);
        // On a frameless window, a press on the face's bottom-right pixel starts a resize on the
        // right and bottom edges instead of a drag.
        QTest::mousePress(face, Qt::LeftButton, {}, QPoint(face->width() - 1, face->height() - 1));
        QTest::mouseRelease(face, Qt::LeftButton, {},
                            QPoint(face->width() - 1, face->height() - 1));
        QCOMPARE(resize.count(), 1);
        QCOMPARE(resize.at(0).at(0).value<Qt::Edges>(), Qt::RightEdge | Qt::BottomEdge);
        QTest::mousePress(face, Qt::LeftButton, {}, QPoint(2, 60));
        QTest::mouseRelease(face, Qt::LeftButton, {}, QPoint(2, 60));
        // A press 2 pixels from the left gives the left edge only, and neither press emits
        // LeftPressed.
        QCOMPARE(resize.at(1).at(0).value<Qt::Edges>(), Qt::Edges(Qt::LeftEdge));
        QCOMPARE(press.count(), 0);

        const QRect before = frame->geometry();
        // Resizing from the top-right corner by (+40, -40) raises the top by 40 and widens the
        // window by 40, and the new rect is stored.
        emit face->ResizePressed(Qt::RightEdge | Qt::TopEdge, QPoint(270, 640));
        emit face->LeftDragged(QPoint(310, 600));
        emit face->LeftReleased();
        QCOMPARE(frame->geometry(), before.adjusted(0, -40, 40, 0));
        QCOMPARE(StoredRect(), before.adjusted(0, -40, 40, 0));

        frame->OnCommand(ID_TITLE_BAR); // the frame's own borders take over
        QTest::mousePress(face, Qt::LeftButton, {}, QPoint(face->width() - 1, 60));
        QTest::mouseRelease(face, Qt::LeftButton, {}, QPoint(face->width() - 1, 60));
        // With the title bar on, the same edge press becomes an ordinary LeftPressed. The spy also
        // counts the ResizePressed emitted by the test itself.
        QCOMPARE(resize.count(), 3); // the two presses and the signal sent above
        QCOMPARE(press.count(), 1);
    }

    void timeZoneCommandWithoutAToolSaysSo()
    {
        QStringList notices;
        auto frame = MakeFrame(true, false, [&notices](CClockFrame::Options& o) {
            // When no date-and-time tool is found, the command reports one fixed notice through
            // the notice callback instead of failing silently.
            o.dateTimeTool = [] { return false; };
            o.notice = [&notices](const QString& text) { notices << text; };
        });
        frame->OnCommand(ID_TIME_ZONE);
        QCOMPARE(notices, QStringList{QStringLiteral("找不到系統的日期與時間設定程式")});
    }

    void settingsDialogIsSingleAndShowsTheEnginesLog()
    {
        auto frame = MakeFrame(true, false, [](CClockFrame::Options& o) {
            o.timeZoneName = [] { return QStringLiteral("Asia/Taipei"); };
        });
        frame->OnCommand(ID_TIME_SETTINGS);
        QPointer<settings::CTimeSettingsDlg> dialog = frame->SettingsDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        emit frame->ContextMenu()->aboutToShow();
        // While the dialog is open, its command is disabled in every menu.
        for (QAction* action : frame->ActionsFor(ID_TIME_SETTINGS))
            QVERIFY(!action->isEnabled());
        frame->OnCommand(ID_TIME_SETTINGS); // greyed: no second one
        // A second command returns the same dialog rather than opening another.
        QCOMPARE(frame->SettingsDialog(), dialog.data());

        frame->TimeCheck()->SetOffset(1.5);
        // With the fake setter, a correction of 1.5 seconds adds a line to the dialog's log that
        // ends with the amount to three decimals.
        frame->TimeCheck()->CorrectSystemClock();
        QVERIFY(dialog->LogText().endsWith(QStringLiteral("::系統時間調快 1.500 秒")));

        dialog->OnFinish();
        // The QPointer turns null once the dialog object is destroyed, after which the frame
        // forgets it and re-enables the command.
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(!frame->SettingsDialog());
        QTRY_VERIFY(frame->ActionsFor(ID_TIME_SETTINGS).first()->isEnabled());
    }

    void formatCommandAppliesTheChoiceAndWritesIt()
    {
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QVERIFY(frame->DatePanel());
        // OnCommand runs the dialog modally, so the choice is made from a zero-delay timer that
        // fires inside that dialog's event loop.
        QTimer::singleShot(0, frame.get(), [&frame] {
            auto* dialog = qobject_cast<CDisplayFormatDlg*>(frame->OpenDialog());
            QVERIFY(dialog);
            dialog->TimeList()->setCurrentRow(2);
            dialog->ShowDateBox()->setChecked(false);
            dialog->accept();
        });
        frame->OnCommand(ID_DISPLAY_FORMAT);
        // Row 2 selects "%H:%M", which is stored as its sample "23:59". With the date off, the
        // date panel goes away and the time is centred.
        QCOMPARE(frame->TimeFormat(), QStringLiteral("%H:%M"));
        QVERIFY(!frame->ShowsDate());
        QVERIFY(!frame->DatePanel());
        QCOMPARE(frame->TimePanel()->Alignment(), 4);
        QCOMPARE(m_settings->timeFormat(), QStringLiteral("23:59"));
        QCOMPARE(m_settings->showDate(), false);

        QTimer::singleShot(0, frame.get(), [&frame] {
            auto* dialog = qobject_cast<CDisplayFormatDlg*>(frame->OpenDialog());
            QVERIFY(dialog);
            // Reopening the dialog preselects the stored sample; turning the date back on
            // bottom-aligns the time again.
            QCOMPARE(dialog->TimeList()->currentItem()->text(), QStringLiteral("23:59"));
            dialog->ShowDateBox()->setChecked(true);
            dialog->accept();
        });
        frame->OnCommand(ID_DISPLAY_FORMAT);
        QVERIFY(frame->DatePanel());
        QCOMPARE(frame->TimePanel()->Alignment(), 8);
        QCOMPARE(m_settings->showDate(), true);
    }

    void fontCommandWritesOnlyAChangedFace()
    {
        auto frame = MakeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        m_settings->remove("Fontface");
        auto choose = [&frame](const QString& face) {
            QTimer::singleShot(0, frame.get(), [&frame, face] {
                auto* dialog = qobject_cast<CMyFontDialog*>(frame->OpenDialog());
                QVERIFY(dialog);
                // Clearing the list selection makes the typed face decide the choice.
                dialog->FaceList()->setCurrentItem(nullptr);
                dialog->FaceEdit()->setText(face);
                dialog->accept();
            });
            frame->OnCommand(ID_FONT);
        };
        choose(frame->FontFace());
        // Choosing the face already in use writes nothing, so the removed key stays absent.
        QVERIFY(!m_settings->contains("Fontface"));
        choose(QStringLiteral("DejaVu Sans"));
        // A new face is written and applied to both panels.
        QCOMPARE(m_settings->fontface(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(frame->TimePanel()->FontFace(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(frame->DatePanel()->FontFace(), QStringLiteral("DejaVu Sans"));
    }

private:
    using Tweak = std::function<void(CClockFrame::Options&)>;

    // Fixes the frame margins the geometry code uses, so expected rectangles do not depend on the
    // platform's window decorations.
    static Tweak WithFrame(QMargins margins)
    {
        return
            [margins](CClockFrame::Options& o) { o.frameMargins = [margins] { return margins; }; };
    }

    std::unique_ptr<CClockFrame> MakeFrame(bool network, bool watchZone, const Tweak& tweak)
    {
        CClockFrame::Options options = MakeOptions(network, watchZone);
        // The tweak runs after the defaults, so it can override any option.
        if (tweak)
            tweak(options);
        return std::make_unique<CClockFrame>(*m_settings, options);
    }

    CClockFrame::Options MakeOptions(bool network, bool watchZone)
    {
        CClockFrame::Options options;
        options.network = network;
        // The lambda reads m_screen when the frame calls it, so a test may change m_screen before
        // MakeFrame.
        options.screenRect = [this] { return m_screen; };
        // Starts from the system services, then replaces the clock setter, beep and alert so that
        // nothing reaches the real clock or the user.
        auto services = query::TimeCheckServices::system();
        services.clockSetter = m_clockSetter;
        services.beep = [] {};
        services.alert = [](const QString&) {};
        options.services = services;
        options.trayIcon = false;
        options.watchZone = watchZone;
        // The date-and-time tool and URL opener report success without doing anything.
        options.dateTimeTool = [] { return true; };
        options.notice = [](const QString&) {};
        options.openUrl = [](const QUrl&) { return true; };
        return options;
    }

private:
    std::unique_ptr<CClockFrame> MakeFrame(bool network = true, bool watchZone = false)
    {
        return MakeFrame(network, watchZone, {});
    }

    QRect StoredRect() const
    {
        // The store keeps exclusive right and bottom edges; for example, 0, 640, 270, 768 becomes
        // QRect(0, 640, 270, 128).
        return WinRect{m_settings->panelRectLeft(), m_settings->panelRectTop(),
                       m_settings->panelRectRight(), m_settings->panelRectBottom()}
            .ToQRect();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_settings;
    std::shared_ptr<FakeClockSetter> m_clockSetter;
    // Matches the value init sets before each test.
    QRect m_screen{0, 0, 1024, 768};
};

QTEST_MAIN(ClockFrameTest)
#include "clock_frame_test.moc"
