/*
 * Drives the time-settings dialog against a real TimeCheckEngine whose clock, clock setter, timers
 * and name resolver are fakes. It checks that the slider, host list, radio buttons and push
 * buttons reach the engine and the store, and what the log and labels show. init builds a fresh
 * store in a temporary folder, a UDP socket on a free local port that nothing answers, and new
 * fakes. Open then builds the engine and the dialog from them, and cleanup tears everything down
 * in the reverse order.
 */
#include "../query/engine_fakes.h"
#include "horvane/query/time_check_engine.h"
#include "horvane/settings/built_in_servers.h"
#include "horvane/settings/settings_store.h"
#include "horvane/settings/time_settings_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <cstdlib>

using horvane::query::TimeCheckEngine;
using horvane::settings::BuiltInServer;
using horvane::settings::CTimeSettingsDlg;
using horvane::settings::SettingsStore;
using Dlg = CTimeSettingsDlg;

// Qt Test runs each private slot as a case, calling init before it and cleanup after it; a slot
// ending in _data supplies the rows for the slot of the same name.
class TimeSettingsDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Time stamps in the log are local time; pinned here.
        setenv("TZ", "UTC", 1);
        // tzset makes the C library read TZ again, so local-time formatting uses UTC from here on.
        tzset();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = std::make_unique<SettingsStore>(m_dir->filePath(QStringLiteral("horvane.conf")));
        // The host is loopback, so no name lookup is needed; periodic checks and automatic
        // correction are off, so a case only gets them by turning them on.
        m_store->setHost(QStringLiteral("127.0.0.1"));
        m_store->setCheckTimePeriodically(false);
        m_store->setAutomaticallyCorrectSystemTime(false);
        // Port 0 lets the system pick a free port; Open points both SNTP and Time queries at it,
        // so queries go out but nothing answers them.
        QVERIFY(m_silent.bind(QHostAddress::LocalHost, 0));
        m_clock = std::make_shared<FakeClock>(1700000000, 250); // 2023-11-14 22:13:20.250 UTC
        m_timers = std::make_shared<FakeTimerFactory>();
        m_resolver = std::make_shared<FakeResolver>();
        m_notices.clear();
        m_urls.clear();
        m_toolStarts = 0;
    }

    void cleanup()
    {
        // The dialog goes first because it was built from the engine and store; deleting through
        // the QPointer does nothing if the dialog has already closed and deleted itself.
        delete m_dlg;
        m_engine.reset();
        m_silent.close();
        m_store.reset();
        m_dir.reset();
    }

    void periodOpensAtTheFirstOfferedStepAtLeastAsLong_data()
    {
        QTest::addColumn<unsigned>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<unsigned>("period");
        QTest::addColumn<QString>("text");
        // 3601 s falls between position 24 (3600) and position 25 (4500), so the slider opens at
        // 25, and 4500 becomes the period in the dialog, engine and store alike.
        QTest::newRow("3601 s") << 3601u << 25 << 4500u
                                << QStringLiteral("0 日 01 小時 15 分 00 秒");
        QTest::newRow("above 10 days")
            << 900000u << 88 << 864000u << QStringLiteral("10 日 00 小時 00 分 00 秒");
        QTest::newRow("one hour") << 3600u << 24 << 3600u
                                  << QStringLiteral("0 日 01 小時 00 分 00 秒");
    }
    void periodOpensAtTheFirstOfferedStepAtLeastAsLong()
    {
        QFETCH(unsigned, stored);
        QFETCH(int, position);
        QFETCH(unsigned, period);
        QFETCH(QString, text);
        m_store->setCheckTimePeriod(stored);
        Open();
        QCOMPARE(Slider()->value(), position);
        // Opening the dialog writes the period of the chosen step back, so the engine and the
        // store no longer hold the stored value.
        QCOMPARE(m_dlg->Period(), period);
        QCOMPARE(m_engine->GetCheckPeriod(), period);
        QCOMPARE(m_store->checkTimePeriod(), period);
        QCOMPARE(Label(Dlg::IDC_PERIOD_TEXT)->text(), text);
    }

    void sliderDragShowsThePeriodAndGivesItAtTheEnd()
    {
        Open();
        // A move that has not ended only changes the label; the engine keeps its 3600 until a move
        // with the final flag set, here to position 16, which is 900 s.
        m_dlg->OnSliderMoved(0, false);
        QCOMPARE(Label(Dlg::IDC_PERIOD_TEXT)->text(), QStringLiteral("0 日 00 小時 00 分 20 秒"));
        QCOMPARE(m_engine->GetCheckPeriod(), 3600u);
        m_dlg->OnSliderMoved(16, true);
        QCOMPARE(m_engine->GetCheckPeriod(), 900u);
    }

    void userHostsStandAboveTheDefaultsInStoredOrder()
    {
        m_store->saveUserHosts(
            {QStringLiteral("a.test"), QStringLiteral("b.test"), QStringLiteral("c.test")});
        Open();
        QStringList expected{QStringLiteral("a.test"), QStringLiteral("b.test"),
                             QStringLiteral("c.test")};
        // Six, because the store fills in six default hosts when none are stored.
        for (int i = 0; i < 6; ++i)
            expected << BuiltInServer(i);
        QCOMPARE(Items(), expected);
        // The edit text is the current host, which need not be one of the list's items.
        QCOMPARE(Combo()->currentText(), QStringLiteral("127.0.0.1"));
    }

    void addPutsANewNameOnTopAndKeepsAListedOne()
    {
        Open();
        const QStringList before = Items();
        Combo()->setEditText(BuiltInServer(2));
        // A name already in the list, even a default one, is not added again and is not saved as a
        // user host.
        Click(Dlg::IDC_ADD);
        QCOMPARE(Items(), before);
        QCOMPARE(m_store->numberOfHosts(), 0);

        Combo()->setEditText(QStringLiteral("mine.test"));
        Click(Dlg::IDC_ADD);
        // A new name goes to index 0 and into the store as user host 0.
        QCOMPARE(Items().first(), QStringLiteral("mine.test"));
        QCOMPARE(Items().size(), before.size() + 1);
        QCOMPARE(m_store->numberOfHosts(), 1);
        QCOMPARE(m_store->userHost(0), QStringLiteral("mine.test"));
    }

    void deleteRemovesOnlyUserHosts()
    {
        m_store->saveUserHosts({QStringLiteral("a.test"), QStringLiteral("b.test")});
        Open();
        const QStringList before = Items();
        Combo()->setEditText(BuiltInServer(1)); // a default host
        // A default host is not deleted, but the edit text is still cleared.
        Click(Dlg::IDC_DELETE);
        QCOMPARE(Combo()->currentText(), QString());
        QCOMPARE(Items(), before);
        QCOMPARE(m_store->numberOfHosts(), 2);

        Combo()->setEditText(QStringLiteral("a.test"));
        Click(Dlg::IDC_DELETE);
        QCOMPARE(Combo()->currentText(), QString());
        // Deleting a.test removes the first item and leaves b.test as the only stored user host.
        QCOMPARE(Items(), before.mid(1));
        QCOMPARE(m_store->numberOfHosts(), 1);
        QCOMPARE(m_store->userHost(0), QStringLiteral("b.test"));
    }

    void withoutDefaultHostsResetStillPicksABuiltInName()
    {
        m_store->setNumberOfDefHosts(0);
        m_store->saveUserHosts({QStringLiteral("a.test")});
        m_random = 9; // 9 % 6: the fourth built-in name
        Open();
        QCOMPARE(Items(), QStringList{QStringLiteral("a.test")});
        // Reset drops the user hosts and, with no default hosts, takes the built-in name at
        // random() % 6. It then puts that name in the edit box, the engine and the store.
        Click(Dlg::IDC_DEFAULTS);
        QCOMPARE(Items(), QStringList());
        QCOMPARE(Combo()->currentText(), BuiltInServer(3));
        QCOMPARE(m_engine->GetHost(), BuiltInServer(3));
        QCOMPARE(m_store->host(), BuiltInServer(3));
        QCOMPARE(m_store->numberOfHosts(), 0);
    }

    void queryStartLineIsABreakATimeStampAndTheHost()
    {
        m_store->setHost(QStringLiteral("time.test")); // the fake resolver never finds it
        Open();
        Click(Dlg::IDC_QUERY_NOW);
        // The line is a newline, then the fake clock's time with milliseconds, then the host being
        // looked up.
        QCOMPARE(m_dlg->LogText(), QStringLiteral("\n22:13:20.250::查詢 time.test 主機 IP..."));
        QVERIFY(!Control(Dlg::IDC_QUERY_NOW)->isEnabled());
        // QTRY_VERIFY keeps the event loop running until the failed lookup ends the query or its
        // default timeout runs out.
        QTRY_VERIFY(!m_engine->IsQueryRunning());
        QVERIFY(Control(Dlg::IDC_QUERY_NOW)->isEnabled());
        QVERIFY(
            m_dlg->LogText().endsWith(QStringLiteral("::無法取得指定主機位址，請檢查主機名稱")));
    }

    void progressDotEveryThirdSecondWhileAQueryRuns()
    {
        Open();
        m_engine->StartQuery(); // 127.0.0.1 at a port that never answers
        QVERIFY(m_engine->IsQueryRunning());
        const QString before = m_dlg->LogText();
        m_clock->set(1700000002, 0); // not a multiple of 3
        // The wait lets the dialog's pending updates run, so the clock label shows the new time
        // while the log stays unchanged.
        QTest::qWait(150);
        QCOMPARE(m_dlg->LogText(), before);
        QCOMPARE(Label(Dlg::IDC_CLOCK)->text(), QStringLiteral("22:13:22"));
        m_clock->set(1700000004, 0); // a multiple of 3
        QTest::qWait(150);
        QCOMPARE(m_dlg->LogText(), before + QStringLiteral("."));
        // OnQueryCleanup ends the unanswered query so it is not left running into cleanup.
        m_engine->OnQueryCleanup();
    }

    void choicesReachTheEngine()
    {
        Open();
        // One radio button sets both protocol and socket type: Time over TCP.
        Radio(Dlg::IDC_TIME_TCP)->click();
        QCOMPARE(m_engine->GetProtocol(), QStringLiteral("Time"));
        QCOMPARE(m_engine->GetSocketType(), QStringLiteral("TCP"));
        Radio(Dlg::IDC_TIME_UDP)->click();
        QCOMPARE(m_engine->GetSocketType(), QStringLiteral("UDP"));
        Radio(Dlg::IDC_SNTP)->click();
        QCOMPARE(m_engine->GetProtocol(), QStringLiteral("SNTP"));

        // Manual correction enables the offset controls; automatic greys them.
        for (int id : {Dlg::IDC_CORRECT_NOW, Dlg::IDC_OFFSET, Dlg::IDC_OFFSET_LABEL})
            QVERIFY(Control(id)->isEnabled());
        Radio(Dlg::IDC_AUTOMATIC)->click();
        QVERIFY(m_engine->IsAutoCorrect());
        for (int id : {Dlg::IDC_CORRECT_NOW, Dlg::IDC_OFFSET, Dlg::IDC_OFFSET_LABEL})
            QVERIFY(!Control(id)->isEnabled());

        // What the dialog shows is applied before each query and when it closes.
        Combo()->setEditText(QStringLiteral("192.0.2.9"));
        // Position 30 is 9000 s, which reaches the engine only when Finish applies what the dialog
        // shows.
        Slider()->setValue(30);
        QPointer<Dlg> dialog = m_dlg;
        Click(Dlg::IDC_FINISH);
        // Finish closes the dialog, and the QPointer turning null shows that it was deleted.
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(m_engine->GetHost(), QStringLiteral("192.0.2.9"));
        QCOMPARE(m_engine->GetCheckPeriod(), 9000u);
    }

    void emptyHostTextTakesTheEnginesBack()
    {
        Open();
        Combo()->setEditText(QString());
        // An empty host field is not applied: the engine keeps its host and the field is filled in
        // again from it.
        m_dlg->ApplySettings();
        QCOMPARE(m_engine->GetHost(), QStringLiteral("127.0.0.1"));
        QCOMPARE(Combo()->currentText(), QStringLiteral("127.0.0.1"));
    }

    void queryModeButtons()
    {
        Open();
        Radio(Dlg::IDC_PERIODIC)->click();
        QVERIFY(m_engine->IsPeriodic());
        QVERIFY(m_dlg->LogText().endsWith(QStringLiteral("週期性查詢開始")));
        m_engine->OnQueryCleanup();
        Radio(Dlg::IDC_MANUAL_QUERY)->click();
        QVERIFY(!m_engine->IsPeriodic());
        QVERIFY(m_dlg->LogText().endsWith(QStringLiteral("週期性查詢結束")));

        // Index 1 is the second timer the fake factory has made; refusing it makes periodic mode
        // fail to start, so the dialog logs the failure and falls back to manual query.
        m_timers->timers.at(1)->refuse = true; // no periodic timer to be had
        Radio(Dlg::IDC_PERIODIC)->click();
        QVERIFY(!m_engine->IsPeriodic());
        QVERIFY(m_dlg->LogText().endsWith(QStringLiteral("資源不足,週期性查詢結束")));
        QVERIFY(Radio(Dlg::IDC_MANUAL_QUERY)->isChecked());
    }

    void resetAbortsTheQuery()
    {
        Open();
        m_engine->StartQuery();
        Click(Dlg::IDC_RESET);
        QVERIFY(!m_engine->IsQueryRunning());
        QCOMPARE(m_engine->GetStatus(), 10);
        QVERIFY(m_dlg->LogText().endsWith(QStringLiteral("::通訊界面重新設定")));
    }

    void offsetDisplay_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        // The value shows the offset's magnitude with three decimals, its sign picks the label,
        // and zero has a label of its own.
        QTest::newRow("behind") << 2.5 << QStringLiteral("2.500") << QStringLiteral("系統落後(秒)");
        QTest::newRow("ahead") << -0.25 << QStringLiteral("0.250")
                               << QStringLiteral("系統超前(秒)");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.000") << QStringLiteral("系統校正時差");
    }
    void offsetDisplay()
    {
        QFETCH(double, offset);
        QFETCH(QString, value);
        QFETCH(QString, label);
        Open();
        m_engine->SetOffset(offset);
        m_dlg->UpdateOffsetDisplay();
        QCOMPARE(Label(Dlg::IDC_OFFSET)->text(), value);
        QCOMPARE(Label(Dlg::IDC_OFFSET_LABEL)->text(), label);
    }

    void correctNowSetsTheClockAndShowsWhatItDid()
    {
        Open();
        m_engine->SetOffset(1.5);
        // Correct-now calls the clock setter once with the engine's offset, logs the change in
        // seconds, and the shown offset drops to zero.
        Click(Dlg::IDC_CORRECT_NOW);
        QCOMPARE(m_setter->calls.size(), 1);
        QVERIFY(m_dlg->LogText().endsWith(QStringLiteral("::系統時間調快 1.500 秒")));
        QCOMPARE(Label(Dlg::IDC_OFFSET)->text(), QStringLiteral("0.000"));
    }

    void withoutNetworkTheQueryControlsAreGrey()
    {
        // Open(false) tells the engine that no network interface was found; every query and
        // correction control is then disabled, and the log holds only the warning.
        Open(false);
        for (int id :
             {Dlg::IDC_CORRECT_NOW, Dlg::IDC_OFFSET, Dlg::IDC_OFFSET_LABEL, Dlg::IDC_QUERY_NOW,
              Dlg::IDC_RESET, Dlg::IDC_PERIODIC, Dlg::IDC_MANUAL_QUERY})
            QVERIFY2(!Control(id)->isEnabled(), qPrintable(QString::number(id)));
        QCOMPARE(m_dlg->LogText(), QStringLiteral("無法偵測網路界面!!!"));
    }

    void zoneLineToolAndWebPage()
    {
        // The date-time tool hook is made to fail, which should lead to one start and one notice.
        m_toolResult = false;
        Open();
        QCOMPARE(Label(Dlg::IDC_ZONE)->text(), QStringLiteral("Asia/Taipei"));
        m_zone = QString();
        // An empty zone name from the hook shows a fixed fallback text.
        m_dlg->RefreshTimeZone();
        QCOMPARE(Label(Dlg::IDC_ZONE)->text(), QStringLiteral("Unknown Time Zone"));

        Click(Dlg::IDC_DATE_TIME_TOOL);
        QCOMPARE(m_toolStarts, 1);
        QCOMPARE(m_notices, QStringList{QStringLiteral("找不到系統的日期與時間設定程式")});

        Click(Dlg::IDC_ONLINE);
        QCOMPARE(m_urls.size(), 1);
        // The web page button opens the store's home page address through the hook instead of a
        // browser.
        QCOMPARE(m_urls.first(), QUrl(m_store->serverAddressHomePage()));
    }

    void everyControlHasItsTooltip()
    {
        Open();
        for (int id : {Dlg::IDC_QUERY_NOW, Dlg::IDC_PROTOCOL_GROUP, Dlg::IDC_FINISH,
                       Dlg::IDC_RESET,     Dlg::IDC_DATE_TIME_TOOL, Dlg::IDC_ADD,
                       Dlg::IDC_DELETE,    Dlg::IDC_DEFAULTS,       Dlg::IDC_ONLINE,
                       Dlg::IDC_HOST,      Dlg::IDC_PERIOD_SLIDER,  Dlg::IDC_SNTP,
                       Dlg::IDC_TIME_TCP,  Dlg::IDC_TIME_UDP,       Dlg::IDC_CORRECT_NOW,
                       Dlg::IDC_OFFSET,    Dlg::IDC_MANUAL,         Dlg::IDC_AUTOMATIC,
                       Dlg::IDC_PERIODIC,  Dlg::IDC_MANUAL_QUERY})
            QVERIFY2(!Control(id)->toolTip().isEmpty(), qPrintable(QString::number(id)));
        // The online tooltip embeds the stored home page address.
        QCOMPARE(Control(Dlg::IDC_ONLINE)->toolTip(),
                 QStringLiteral("透過全球資訊網連結 %1 查詢可使用之校時主機網址")
                     .arg(m_store->serverAddressHomePage()));
        QCOMPARE(Control(Dlg::IDC_AUTOMATIC)->toolTip(),
                 QStringLiteral("太好了！可以少做一樣事耶"));
    }

    void periodicStepAppliesWhatTheDialogShows()
    {
        Open();
        Radio(Dlg::IDC_TIME_UDP)->click();
        Combo()->setEditText(QStringLiteral("192.0.2.1"));
        // Emitting the engine's signals directly stands in for its periodic timer: the request
        // makes the dialog apply its host, and the failure signal logs the same end line as a
        // refused timer.
        emit m_engine->applySettingsRequested();
        QCOMPARE(m_engine->GetHost(), QStringLiteral("192.0.2.1"));
        emit m_engine->periodicCheckFailed();
        QVERIFY(m_dlg->LogText().endsWith(QStringLiteral("資源不足,週期性查詢結束")));
    }

private:
    // Builds the engine and dialog from the current fakes and store; every hook records its calls
    // into members the cases check, and network tells the engine whether a network interface
    // exists.
    void Open(bool network = true)
    {
        horvane::query::TimeCheckServices s;
        s.clock = m_clock;
        s.clockSetter = m_setter;
        s.timers = m_timers;
        s.resolver = m_resolver;
        // networkUp always reports true, while beep and alert do nothing, so queries make no sound
        // or pop-up.
        s.networkUp = [] { return true; };
        s.beep = [] {};
        s.alert = [](const QString&) {};
        s.sntpPort = m_silent.localPort();
        s.timePort = m_silent.localPort();
        m_engine = std::make_unique<TimeCheckEngine>(*m_store, s, network);
        Dlg::Hooks hooks;
        hooks.openDateTimeTool = [this] {
            ++m_toolStarts;
            return m_toolResult;
        };
        hooks.openUrl = [this](const QUrl& url) {
            m_urls << url;
            return true;
        };
        hooks.random = [this] { return m_random; };
        hooks.timeZoneName = [this] { return m_zone; };
        hooks.notice = [this](const QString& text) { m_notices << text; };
        // The dialog is made with new and held by a QPointer, so cleanup deletes it only if it
        // still exists.
        m_dlg = new Dlg(*m_engine, *m_store, hooks);
        m_dlg->show();
    }

    QWidget* Control(int id) const
    {
        QWidget* w = m_dlg->Control(id);
        // qFatal ends the whole run, so an unknown id stops the tests at once instead of being
        // cast and used as null.
        if (w == nullptr)
            qFatal("no control %d", id);
        return w;
    }
    QLabel* Label(int id) const { return qobject_cast<QLabel*>(Control(id)); }
    QRadioButton* Radio(int id) const { return qobject_cast<QRadioButton*>(Control(id)); }
    QComboBox* Combo() const { return qobject_cast<QComboBox*>(Control(Dlg::IDC_HOST)); }
    QSlider* Slider() const { return qobject_cast<QSlider*>(Control(Dlg::IDC_PERIOD_SLIDER)); }
    void Click(int id) const { qobject_cast<QPushButton*>(Control(id))->click(); }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < Combo()->count(); ++i)
            items << Combo()->itemText(i);
        return items;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
    QUdpSocket m_silent;
    std::shared_ptr<FakeClock> m_clock;
    std::shared_ptr<FakeClockSetter> m_setter = std::make_shared<FakeClockSetter>();
    std::shared_ptr<FakeTimerFactory> m_timers;
    std::shared_ptr<FakeResolver> m_resolver;
    std::unique_ptr<TimeCheckEngine> m_engine;
    // Becomes null when the dialog deletes itself on Finish.
    QPointer<Dlg> m_dlg;
    QStringList m_notices;
    QList<QUrl> m_urls;
    int m_toolStarts = 0;
    bool m_toolResult = true;
    // Returned by the random hook; the dialog reduces it modulo the number of names it picks from,
    // as the 9 % 6 case shows.
    int m_random = 0;
    QString m_zone = QStringLiteral("Asia/Taipei");
};

QTEST_MAIN(TimeSettingsDlgTest)
#include "time_settings_dlg_test.moc"
