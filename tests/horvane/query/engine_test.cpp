/*
 * Exercises TimeCheckEngine through EngineFixture: settings read at construction, written by
 * setters and on destruction; clock correction against the fake clock and setter; periodic
 * checking with its re-arming and failure paths; status values; the reply timeout; and host
 * look-up through the fake resolver. No server ever answers, because the fixture's ports lead to a
 * silent socket. The tests advance time by firing the fake timers by hand and by running the event
 * loop, where the engine's posted steps execute.
 */
#include "engine_fixture.h"
#include "horvane/query/query_status.h"

#include <QSignalSpy>
#include <QTest>

using horvane::settings::SettingsStore;

TEST_F(EngineFixture, ReadsTheSixSettingsAndWritesThemBackWhenDestroyed)
{
    m_store->setProtocol(QStringLiteral("Time"));
    m_store->setSocketType(QStringLiteral("TCP"));
    m_store->setHost(QStringLiteral("192.0.2.7"));
    m_store->setCheckTimePeriod(900);
    m_store->setAutomaticallyCorrectSystemTime(true);
    auto& engine = makeEngine(false);
    EXPECT_EQ(engine.GetProtocol(), QStringLiteral("Time"));
    EXPECT_EQ(engine.GetSocketType(), QStringLiteral("TCP"));
    EXPECT_EQ(engine.GetHost(), QStringLiteral("192.0.2.7"));
    EXPECT_FALSE(engine.IsPeriodic());
    EXPECT_EQ(engine.GetCheckPeriod(), 900u);
    EXPECT_TRUE(engine.IsAutoCorrect());
    EXPECT_TRUE(engine.IsTimeOverTcp());

    // Deleting the keys first proves that the values read back below were written by the engine's
    // destructor and are not leftovers from the setters above.
    for (const char* key : {"Protocol", "SocketType", "Host", "CheckTimePeriodically",
                            "CheckTimePeriod", "AutomaticallyCorrectSystemTime"}) {
        m_store->remove(QString::fromLatin1(key));
    }
    m_engine.reset();
    SettingsStore reread(settingsPath());
    EXPECT_EQ(reread.protocol(), QStringLiteral("Time"));
    EXPECT_EQ(reread.socketType(), QStringLiteral("TCP"));
    EXPECT_EQ(reread.host(), QStringLiteral("192.0.2.7"));
    // Flags are read as integers: the file holds 0 or 1, and -1 would mean the key is missing.
    EXPECT_EQ(reread.readInt("CheckTimePeriodically", -1), 0);
    EXPECT_EQ(reread.checkTimePeriod(), 900u);
    EXPECT_EQ(reread.readInt("AutomaticallyCorrectSystemTime", -1), 1);
}

TEST_F(EngineFixture, SettersWriteAtOnce)
{
    auto& engine = makeEngine(false);
    engine.SetHost(QStringLiteral("ntp.example"));
    engine.SetHost(QString()); // ignored
    engine.SetProtocol(QStringLiteral("Time"));
    engine.SetSocketType(QStringLiteral("TCP"));
    engine.SetAutoCorrect(true);
    engine.SetCheckPeriod(1800);
    SettingsStore other(settingsPath()); // a second reader sees the file itself
    EXPECT_EQ(engine.GetHost(), QStringLiteral("ntp.example"));
    EXPECT_EQ(other.host(), QStringLiteral("ntp.example"));
    EXPECT_EQ(other.protocol(), QStringLiteral("Time"));
    EXPECT_EQ(other.socketType(), QStringLiteral("TCP"));
    EXPECT_TRUE(other.automaticallyCorrectSystemTime());
    EXPECT_EQ(other.checkTimePeriod(), 1800u);
}

TEST_F(EngineFixture, CorrectionSetsTheClockAndClearsTheOffset)
{
    // Each case gives an offset, the seconds and milliseconds the setter must receive, and the one
    // expected message. For 1.5: 1700000000.250 + 1.5 = 1700000001.750, so 1700000001 and 750; for
    // -3600.125 the sum is 1699996400.125.
    struct Case
    {
        double offset;
        qint64 seconds;
        int milliseconds;
        const char* message;
    };
    // The fake clock reads 1700000000.250.
    const Case cases[] = {
        {1.5, 1700000001, 750, "系統時間調快 1.500 秒"},
        {-0.25, 1700000000, 0, "系統時間調慢 0.250 秒"},
        {0.0, 1700000000, 250, "系統時間未作修改"},
        {-3600.125, 1699996400, 125, "系統時間調慢 3600.125 秒"},
    };
    auto& engine = makeEngine(false);
    // The final count is four, one per case, even though in three cases the offset moves away from
    // zero and back.
    QSignalSpy offsetShown(&engine, &horvane::query::TimeCheckEngine::offsetDisplayChanged);
    for (const Case& c : cases) {
        // Cleared on every pass so that index 0 and the whole message list refer to this case
        // alone.
        m_setter->calls.clear();
        m_messages.clear();
        engine.SetOffset(c.offset); // manual correction: nothing set yet
        EXPECT_TRUE(m_setter->calls.isEmpty());
        engine.CorrectSystemClock();
        ASSERT_EQ(m_setter->calls.size(), 1) << c.offset;
        EXPECT_EQ(m_setter->calls[0].seconds, c.seconds) << c.offset;
        EXPECT_EQ(m_setter->calls[0].milliseconds, c.milliseconds) << c.offset;
        EXPECT_EQ(m_messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(engine.GetOffset(), 0.0);
    }
    EXPECT_EQ(offsetShown.count(), 4);
}

TEST_F(EngineFixture, AutomaticCorrectionSetsTheClockWithEveryOffset)
{
    // With this setting on, SetOffset itself corrects the clock, so the setter is called without
    // CorrectSystemClock.
    m_store->setAutomaticallyCorrectSystemTime(true);
    auto& engine = makeEngine(false);
    engine.SetOffset(1.5);
    ASSERT_EQ(m_setter->calls.size(), 1);
    EXPECT_EQ(m_setter->calls[0].seconds, 1700000001);
    EXPECT_EQ(m_setter->calls[0].milliseconds, 750);
    EXPECT_EQ(m_messages.last(), QStringLiteral("系統時間調快 1.500 秒"));
    EXPECT_EQ(engine.GetOffset(), 0.0);
    engine.SetOffset(0.0); // no threshold
    // Even a zero offset reaches the setter, making this the second call.
    EXPECT_EQ(m_setter->calls.size(), 2);
}

TEST_F(EngineFixture, FailedOrRefusedCorrectionKeepsTheOffset)
{
    auto& engine = makeEngine(false);
    QSignalSpy failed(&engine, &horvane::query::TimeCheckEngine::clockCorrectionFailed);
    // Both corrections fail, and each failure still counts as a setter call.
    m_setter->failWith = QStringLiteral("Operation not permitted");
    engine.SetOffset(2.5);
    engine.CorrectSystemClock();
    engine.CorrectSystemClock();
    EXPECT_EQ(m_setter->calls.size(), 2);
    EXPECT_EQ(engine.GetOffset(), 2.5);
    ASSERT_EQ(failed.count(), 2);
    // The alert joins a fixed text and the setter's error in parentheses, using \r as the line
    // break.
    EXPECT_EQ(failed.at(0).at(0).toString(),
              QStringLiteral(
                  "權限不足無法更改系統時間\r請關閉自動更改時間選項\r\r(Operation not permitted)"));
    EXPECT_EQ(m_messages.last(), QStringLiteral("設定系統時間發生錯誤，系統時間未作修改。"));

    // A corrected time before 1970 is not handed to the setter at all.
    m_setter->failWith.clear();
    m_setter->calls.clear();
    // 1700000000.250 - 1800000000 = -99999999.75 seconds, a negative Unix time.
    engine.SetOffset(-1800000000.0);
    engine.CorrectSystemClock();
    EXPECT_TRUE(m_setter->calls.isEmpty());
    // The refused correction still emits the failure signal and keeps the offset.
    EXPECT_EQ(failed.count(), 3);
    EXPECT_EQ(engine.GetOffset(), -1800000000.0);
    EXPECT_EQ(m_messages.last(), QStringLiteral("設定系統時間發生錯誤，系統時間未作修改。"));
}

TEST_F(EngineFixture, CorrectedTimeAddsTheWholeSecondsOfTheOffset)
{
    auto& engine = makeEngine(false);
    // -2.9 gives 1700000000 - 2, not -3: the offset is truncated toward zero, and the clock's .250
    // is not added, so +2.9 gives +2 rather than the 3 that 0.250 + 2.9 would round to.
    engine.SetOffset(-2.9);
    EXPECT_EQ(engine.GetCorrectedTime(), 1700000000 - 2);
    engine.SetOffset(2.9);
    EXPECT_EQ(engine.GetCorrectedTime(), 1700000000 + 2);
}

TEST_F(EngineFixture, PeriodChangesRearmAtOnceOnlyAboveTenPercent)
{
    struct Case
    {
        unsigned period;
        bool atOnce;
    };
    // 3900 is 300/3600 = 8.3% above the running period, so it waits for the next tick; 1800 is 50%
    // below, so it re-arms and queries at once.
    for (const Case c : {Case{3900, false}, Case{1800, true}}) {
        m_queriesStarted = 0;
        m_store->setCheckTimePeriod(3600);
        auto& engine = makeEngine();
        ASSERT_TRUE(engine.StartPeriodicCheck());
        EXPECT_EQ(periodicTimer().interval, 3600000);
        EXPECT_EQ(m_queriesStarted, 1); // switching on queries at once
        // Ends the query started at switch-on, so the query expected after the period change is
        // not skipped as overlapping.
        engine.OnQueryCleanup();

        engine.SetCheckPeriod(c.period);
        // The re-arm is posted rather than done inside SetCheckPeriod, so it runs only here.
        QCoreApplication::processEvents();
        if (c.atOnce) {
            EXPECT_EQ(periodicTimer().interval, 1800000);
            EXPECT_EQ(engine.GetRunningPeriod(), 1800u);
            EXPECT_EQ(m_queriesStarted, 2);
        } else {
            EXPECT_EQ(periodicTimer().interval, 3600000); // until the next regular tick
            EXPECT_EQ(m_queriesStarted, 1);
            // The tick at the old interval is what applies the new 3900 s period and starts the
            // second query.
            periodicTimer().fire();
            EXPECT_EQ(periodicTimer().interval, 3900000);
            EXPECT_EQ(engine.GetRunningPeriod(), 3900u);
            EXPECT_EQ(m_queriesStarted, 2);
        }
        m_engine.reset();
        // The next engine appends its own timers; clearing keeps periodicTimer() at that engine's
        // index 1.
        m_timers->timers.clear();
    }
}

TEST_F(EngineFixture, TickWhileAQueryRunsIsSkipped)
{
    auto& engine = makeEngine();
    engine.StartQuery();
    ASSERT_TRUE(engine.IsQueryRunning());
    ASSERT_TRUE(engine.StartPeriodicCheck()); // arms, but starts no second query
    EXPECT_TRUE(periodicTimer().active);
    EXPECT_EQ(m_queriesStarted, 1);
    // Switching on is saved to the file even though the arming started no query.
    EXPECT_EQ(SettingsStore(settingsPath()).readInt("CheckTimePeriodically", -1), 1);
    periodicTimer().fire();
    EXPECT_EQ(m_queriesStarted, 1);
}

TEST_F(EngineFixture, NoTimerForPeriodicChecking)
{
    auto& engine = makeEngine();
    // The engine creates both timers at construction, so the periodic one can be made to refuse
    // before StartPeriodicCheck.
    periodicTimer().refuse = true;
    EXPECT_FALSE(engine.StartPeriodicCheck());
    EXPECT_EQ(m_alerts, QStringList{QStringLiteral("CheckTime::no available timer")});
    EXPECT_FALSE(engine.IsPeriodic());
    EXPECT_EQ(m_queriesStarted, 0);

    // A failed re-arm switches periodic checking off and says so.
    periodicTimer().refuse = false;
    ASSERT_TRUE(engine.StartPeriodicCheck());
    engine.OnQueryCleanup();
    QSignalSpy failed(&engine, &horvane::query::TimeCheckEngine::periodicCheckFailed);
    // The re-arm posted by SetCheckPeriod fails when the event loop runs it: it emits one failure
    // signal, adds a second alert, sets the running period to 0 and saves the switched-off flag.
    periodicTimer().refuse = true;
    engine.SetCheckPeriod(600);
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(m_alerts.size(), 2);
    EXPECT_FALSE(engine.IsPeriodic());
    EXPECT_EQ(engine.GetRunningPeriod(), 0u);
    EXPECT_EQ(SettingsStore(settingsPath()).readInt("CheckTimePeriodically", -1), 0);
}

TEST_F(EngineFixture, StoppingBeforeAPostedTickKeepsCheckingOff)
{
    auto& engine = makeEngine();
    ASSERT_TRUE(engine.StartPeriodicCheck());
    engine.OnQueryCleanup();
    engine.SetCheckPeriod(20);  // posts the next step...
    engine.StopPeriodicCheck(); // ...which must not switch checking back on
    QCoreApplication::processEvents();
    // Only the switch-on query ran; the posted step neither re-armed nor queried.
    EXPECT_FALSE(periodicTimer().active);
    EXPECT_FALSE(engine.IsPeriodic());
    EXPECT_EQ(m_queriesStarted, 1);
}

TEST_F(EngineFixture, StartsPeriodicCheckingFromTheSettingsOnlyWithNetwork)
{
    m_store->setCheckTimePeriodically(true);
    // Built without network, the stored flag starts nothing, even after the event loop runs.
    makeEngine(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_queriesStarted, 0);
    m_engine->StartQuery(); // no network: no query, ever
    EXPECT_EQ(m_queriesStarted, 0);
    m_timers->timers.clear();

    auto& engine = makeEngine(true);
    EXPECT_EQ(m_queriesStarted, 0); // not before the owner can listen
    QCoreApplication::processEvents();
    EXPECT_EQ(m_queriesStarted, 1);
    EXPECT_TRUE(periodicTimer().active);
    // The fixture never sets a period, so this is the store's own period, 3600 s, in milliseconds.
    EXPECT_EQ(periodicTimer().interval, 3600000);
    EXPECT_TRUE(engine.IsQueryRunning());
}

TEST_F(EngineFixture, StatusValuesBlinkAndFailureBeepsThreeTimes)
{
    auto& engine = makeEngine(false);
    // Each pair gives the value set and the value read back: 8 reads back as 9 and 3 as 4, while
    // the others are unchanged.
    const int cases[][2] = {{8, 9}, {3, 4}, {5, 5}, {7, 7}, {0, 0}, {10, 10}};
    for (const auto& c : cases) {
        engine.SetStatus(c[0]);
        EXPECT_EQ(engine.GetStatus(), c[1]) << c[0];
    }
    EXPECT_EQ(m_beeps, 0);
    engine.SetStatus(horvane::query::STATUS_FAILED);
    EXPECT_EQ(engine.GetStatus(), 2);
    // The three beeps come from the event loop after SetStatus, so the test waits up to two
    // seconds for them.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_beeps == 3; }, 2000));
}

TEST_F(EngineFixture, NoReplyEndsTheQueryWhenTheTimeoutFires)
{
    auto& engine = makeEngine();
    // The offset set before the query must survive the timeout.
    engine.SetOffset(4.0);
    engine.StartQuery();
    ASSERT_TRUE(engine.IsQueryRunning());
    EXPECT_EQ(timeoutTimer().interval, 25000); // counted from the connect step
    EXPECT_EQ(engine.GetStatus(), 9);
    // Nothing can answer on the silent port, so this firing is the only way the query ends.
    timeoutTimer().fire();
    EXPECT_FALSE(engine.IsQueryRunning());
    EXPECT_EQ(m_messages.last(), QStringLiteral("主機未回應,查詢未完成!!"));
    EXPECT_EQ(engine.GetStatus(), 2);
    EXPECT_EQ(engine.GetOffset(), 4.0);
}

TEST_F(EngineFixture, NoTimeoutTimerLetsTheQueryGoOn)
{
    auto& engine = makeEngine();
    // Refusing the timeout timer makes the engine report it and carry on, so only OnQueryCleanup
    // ends the query, returning 1.
    timeoutTimer().refuse = true;
    engine.StartQuery();
    EXPECT_TRUE(m_messages.contains(QStringLiteral("no Timeout timer available.")));
    EXPECT_TRUE(engine.IsQueryRunning());
    EXPECT_EQ(engine.GetStatus(), 9);
    EXPECT_EQ(engine.OnQueryCleanup(), 1);
    EXPECT_FALSE(engine.IsQueryRunning());
}

TEST_F(EngineFixture, CheckPeriodStaysWithinTwentySecondsAndTenDays)
{
    struct Case
    {
        unsigned stored; // in the settings file
        unsigned set;    // then given to SetCheckPeriod
        unsigned read;   // period after reading
        unsigned after;  // period after setting
    };
    // Each case gives: the stored value, the value then passed to SetCheckPeriod, the period read
    // back at construction and the period after setting. 0 and 5 rise to 20; 19 becomes 20; 900000
    // and 864001 fall to 864000, which is ten days; 4294967295, the largest unsigned value, also
    // reads as 864000.
    const Case cases[] = {{0, 0, 20, 20},
                          {5, 14, 20, 20},
                          {3601, 19, 3601, 20},
                          {900000, 864001, 864000, 864000},
                          {4294967295u, 3600, 864000, 3600}};
    for (const Case& c : cases) {
        m_store->setCheckTimePeriod(c.stored);
        // Periodic checking is on, so the period change below must re-arm a running timer.
        m_store->setCheckTimePeriodically(true);
        m_queriesStarted = 0;
        auto& engine = makeEngine();
        EXPECT_EQ(engine.GetCheckPeriod(), c.read) << c.stored;
        QCoreApplication::processEvents(); // periodic checking starts
        EXPECT_EQ(periodicTimer().interval, qint64(c.read) * 1000) << c.stored;
        engine.OnQueryCleanup();
        engine.SetCheckPeriod(c.set);
        QCoreApplication::processEvents();
        EXPECT_EQ(engine.GetCheckPeriod(), c.after) << c.set;
        EXPECT_EQ(m_store->checkTimePeriod(), c.after) << c.set;
        // However often the timer fires, each tick starts at most one query.
        EXPECT_LE(m_queriesStarted, 2) << c.stored;
        m_engine.reset();
        m_timers->timers.clear();
    }
}

TEST_F(EngineFixture, NamesAreLookedUpThroughTheResolverItIsGiven)
{
    m_resolver->addresses.insert(QStringLiteral("time.test"), QStringLiteral("127.0.0.1"));
    struct Case
    {
        const char* host;
        bool refuse;
        const char* lastMessage;
        int status;
    };
    // A name in the table reaches the waiting status; an unknown name and a refused look-up both
    // end with status 2 and their own message.
    const Case cases[] = {
        {"time.test", false, "訊息送出,等待主機回應,請稍待...", horvane::query::STATUS_WAITING + 1},
        {"nowhere.test", false, "無法取得指定主機位址，請檢查主機名稱", 2},
        {"time.test", true, "網路查詢動作失敗", 2},
    };
    for (const Case& c : cases) {
        m_messages.clear();
        m_resolver->refuse = c.refuse;
        m_store->setHost(QString::fromLatin1(c.host));
        auto& engine = makeEngine();
        engine.StartQuery();
        // The fake resolver answers through a zero-delay single shot, so the answer and the steps
        // after it arrive only while waiting here.
        QTest::qWait(20);
        ASSERT_FALSE(m_messages.isEmpty());
        EXPECT_EQ(m_messages.last(), QString::fromUtf8(c.lastMessage)) << c.host;
        EXPECT_EQ(engine.GetStatus(), c.status) << c.host;
        if (!c.refuse && QString::fromLatin1(c.host) == QStringLiteral("time.test")) {
            EXPECT_TRUE(m_messages.contains(QStringLiteral("查詢 time.test 主機 IP...")));
            EXPECT_TRUE(m_messages.contains(QStringLiteral("主機 IP 為 127.0.0.1")));
        }
        engine.OnQueryCleanup();
        m_engine.reset();
        m_timers->timers.clear();
    }
    // The refused case is also listed, because the fake records each name before it checks refuse.
    EXPECT_EQ(m_resolver->asked,
              (QStringList{QStringLiteral("time.test"), QStringLiteral("nowhere.test"),
                           QStringLiteral("time.test")}));
}

TEST_F(EngineFixture, CleanupAbortsARunningLookup)
{
    // slow.test is not in the resolver's table, so a delivered answer would be a not-found that
    // sets status 2; status 4 shows that it never arrived.
    m_store->setHost(QStringLiteral("slow.test"));
    auto& engine = makeEngine();
    engine.StartQuery();
    engine.OnQueryCleanup();
    EXPECT_EQ(m_resolver->aborted.size(), 1);
    // The posted answer runs here, sees its id in the aborted list and is dropped.
    QTest::qWait(10);
    EXPECT_FALSE(engine.IsQueryRunning());
    EXPECT_EQ(engine.GetStatus(), 4); // the aborted answer changed nothing
}
