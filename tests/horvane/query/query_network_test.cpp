// Queries against time servers that the test starts on 127.0.0.1.
#include "engine_fakes.h"
#include "engine_fixture.h"
#include "horvane/query/query_status.h"
#include "loopback_time_server.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using horvane::query::TimeCheckEngine;
using Kind = LoopbackTimeServer::Kind;
using Reply = LoopbackTimeServer::Reply;

namespace {
// The message a failed query ends with when a reply fails the checks or a TCP server closes
// without the time.
const QString kBadData = QStringLiteral("主機傳回資料錯誤,請重試!!");
// The message shown once the request has gone out.
const QString kSent = QStringLiteral("訊息送出,等待主機回應,請稍待...");
// The closing message of a good query when automatic correction is off.
const QString kDoneManual = QStringLiteral("查詢完成,更正系統時間請按\"更改系統時間\"按鈕");
} // namespace

// The engine runs over real loopback sockets, but timers, the clock and the settings come from
// EngineFixture's fakes unless a test swaps them in.
class QueryNetworkTest : public EngineFixture
{
protected:
    // The base SetUp runs first, then the real clock is created once and shared by every engine
    // this test builds.
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_realClock = std::make_shared<horvane::platform::RealtimeClock>();
    }

    // An engine that asks the server over real sockets, with the real clock for SNTP and the
    // fake clock (which the server shares) for the Time protocol.
    TimeCheckEngine& engineFor(const LoopbackTimeServer& server, bool realClock = true)
    {
        // Each call replaces m_engine and destroys the previous engine, so the signal hookup in
        // connect() has to be redone for the new one.
        auto s = services();
        if (realClock) {
            s.clock = m_realClock;
        }
        // Both ports point at the one server because each LoopbackTimeServer speaks a single kind.
        s.sntpPort = server.port();
        s.timePort = server.port();
        // Real Qt timers let the 400 ms reply timeout actually elapse; the silent-server test
        // depends on this.
        s.timers = std::make_shared<horvane::query::QtTimerFactory>();
        s.replyTimeout = std::chrono::milliseconds(400);
        m_engine = std::make_unique<TimeCheckEngine>(*m_store, s, true);
        connect();
        return *m_engine;
    }

    // Records every message, query start and status so tests can check the order and whether a
    // given status ever appeared.
    void connect()
    {
        QObject::connect(m_engine.get(), &TimeCheckEngine::messageShown,
                         [this](const QString& text) { m_messages << text; });
        QObject::connect(m_engine.get(), &TimeCheckEngine::queryStarted,
                         [this] { ++m_queriesStarted; });
        QObject::connect(m_engine.get(), &TimeCheckEngine::statusChanged,
                         [this](int status) { m_statuses << status; });
    }

    // Runs the event loop until the query is over; the loop wakes at once on the reply (a
    // polling wait would add its own sleep to the measured delay).
    bool runQuery(TimeCheckEngine& engine)
    {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        // When queryFinished fires, the engine may still report a running query. A zero-delay
        // single shot checks again after the pending events, and the loop quits only once the
        // query has really ended.
        QObject::connect(&engine, &TimeCheckEngine::queryFinished, &loop, [&] {
            QTimer::singleShot(0, &loop, [&] {
                if (!engine.IsQueryRunning()) {
                    loop.quit();
                }
            });
        });
        engine.StartQuery();
        // A query that ends inside StartQuery, such as one failing at once, skips the loop. The 10
        // s deadline bounds a hung query, and runQuery then returns false.
        if (engine.IsQueryRunning()) {
            deadline.start(10000);
            loop.exec();
        }
        return !engine.IsQueryRunning();
    }

    std::shared_ptr<horvane::platform::RealtimeClock> m_realClock;
    // Every status value signalled, in order, for the current engine.
    QVector<int> m_statuses;
};

TEST_F(QueryNetworkTest, SntpServerOffsetIsMeasuredWithinTwoMilliseconds)
{
    // Covers positive, negative and zero offsets, plus a day and a half to exercise large values.
    for (double offset : {10.0, -3.25, 0.0, 86400.5}) {
        LoopbackTimeServer server({Kind::Sntp, Reply::Good, offset, {}, {}});
        ASSERT_TRUE(server.isListening()) << server.error().toStdString();
        // The recorded lists outlive each engine, so they are emptied for every offset.
        m_messages.clear();
        m_statuses.clear();
        auto& engine = engineFor(server);
        ASSERT_TRUE(runQuery(engine));
        EXPECT_EQ(engine.GetStatus(), horvane::query::STATUS_OK);
        // Two cores shared with other builds can hold either side back for a few milliseconds;
        // the best of three exchanges shows what the measurement itself is worth.
        double bestError = std::fabs(engine.GetOffset() - offset);
        // At most two extra exchanges, run only while the best error is still over 2 ms.
        for (int retry = 0; retry < 2 && bestError > 0.002; ++retry) {
            ASSERT_TRUE(runQuery(engine));
            bestError = std::min(bestError, std::fabs(engine.GetOffset() - offset));
        }
        EXPECT_LE(bestError, 0.002) << "offset " << offset;
        // Retries append more messages, so only the first three from the first query are compared;
        // the first message shown is empty.
        m_messages.resize(3);

        // A dotted address: no look-up, straight to the request.
        EXPECT_FALSE(m_statuses.contains(4));
        EXPECT_EQ(m_messages, (QStringList{QString(), kSent, kDoneManual}));
        const QByteArray request = server.lastRequest();
        ASSERT_EQ(request.size(), 48);
        EXPECT_EQ(static_cast<unsigned char>(request[0]), 0x0B);
        EXPECT_EQ(request.mid(1, 39), QByteArray(39, '\0'));
        // Bytes 40 to 47 carry the send time, so they are never all zero.
        EXPECT_NE(request.mid(40, 8), QByteArray(8, '\0')); // the send time
        // Retries may have sent more than one request.
        EXPECT_GE(server.requests(), 1);
    }
}

TEST_F(QueryNetworkTest, ReplyArrivalIsTheKernelsNotWhenTheBusyLoopGetsToIt)
{
    // As at start-up: the reply waits while the event loop is busy elsewhere. Its arrival time
    // is the kernel's stamp, so the wait does not enter the offset (it used to, halved).
    LoopbackTimeServer server({Kind::Sntp, Reply::Good, 4.0, {}, {}});
    ASSERT_TRUE(server.isListening());
    auto& engine = engineFor(server);
    QEventLoop loop;
    QObject::connect(&engine, &TimeCheckEngine::queryFinished, &loop,
                     [&] { QTimer::singleShot(0, &loop, &QEventLoop::quit); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    engine.StartQuery();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
    // The empty loop spins for 60 ms without processing events, so the reply sits unread in the
    // socket. If that delay entered t4, the offset would be off by half of it, about 30 ms, which
    // is outside the 10 ms tolerance below.
    while (std::chrono::steady_clock::now() < until) {
    }
    // If the query already ended, there is no loop to run.
    if (engine.IsQueryRunning()) {
        loop.exec();
    }
    ASSERT_EQ(engine.GetStatus(), horvane::query::STATUS_OK);
    EXPECT_NEAR(engine.GetOffset(), 4.0, 0.010);
}

TEST_F(QueryNetworkTest, SntpRepliesThatFailTheChecksAreBadData)
{
    // Each kind of bad SNTP reply, including an all-zero reply.
    for (Reply reply :
         {Reply::AllZero, Reply::WrongOriginate, Reply::ClientMode, Reply::KissOfDeath}) {
        LoopbackTimeServer server({Kind::Sntp, reply, 30.0, {}, {}});
        ASSERT_TRUE(server.isListening()) << server.error().toStdString();
        m_messages.clear();
        auto& engine = engineFor(server);
        // A known offset set beforehand shows that a failed query leaves the previous offset in
        // place.
        engine.SetOffset(7.0);
        ASSERT_TRUE(runQuery(engine));
        EXPECT_EQ(m_messages.last(), kBadData) << int(reply);
        EXPECT_EQ(engine.GetStatus(), 2) << int(reply);
        // Status 2 is the failure state, and the offset stays 7.0.
        EXPECT_EQ(engine.GetOffset(), 7.0) << int(reply);
    }
}

TEST_F(QueryNetworkTest, ServerThatNeverAnswersTimesOut)
{
    LoopbackTimeServer server({Kind::Sntp, Reply::Silent, 0.0, {}, {}});
    ASSERT_TRUE(server.isListening()) << server.error().toStdString();
    auto& engine = engineFor(server);
    QSignalSpy finished(&engine, &TimeCheckEngine::queryFinished);
    engine.StartQuery();
    // The second call is ignored while a query runs: one queryStarted signal and one request at
    // the server.
    engine.StartQuery(); // while one runs: nothing
    EXPECT_EQ(m_queriesStarted, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.IsQueryRunning(); }, 5000));
    EXPECT_EQ(m_messages.last(), QStringLiteral("主機未回應,查詢未完成!!"));
    EXPECT_EQ(engine.GetStatus(), 2);
    // The engine sends once and does not resend before the timeout.
    EXPECT_EQ(server.requests(), 1);
    EXPECT_GE(finished.count(), 1);
}

TEST_F(QueryNetworkTest, TimeProtocolGivesTheOffsetExactly)
{
    struct Case
    {
        Kind kind;
        const char* socketType;
        double offset;
    };
    const Case cases[] = {{Kind::TimeUdp, "UDP", 75.0},
                          {Kind::TimeUdp, "UDP", -7200.0},
                          {Kind::TimeTcp, "TCP", 3.0},
                          {Kind::TimeTcp, "TCP", -86400.0}};
    // The protocol is set once; the socket type changes per case.
    m_store->setProtocol(QStringLiteral("Time"));
    for (const Case& c : cases) {
        m_store->setSocketType(QString::fromLatin1(c.socketType));
        // Copying the shared pointer into the lambda keeps the fake clock alive as long as the
        // server needs it.
        auto clock = m_clock;
        LoopbackTimeServer server(
            {c.kind, Reply::Good, c.offset, [clock] { return clock->now().seconds; }, {}});
        ASSERT_TRUE(server.isListening()) << server.error().toStdString();
        m_messages.clear();
        m_statuses.clear();
        auto& engine = engineFor(server, false);
        ASSERT_TRUE(runQuery(engine));
        // The Time protocol returns whole seconds, so exact equality is expected.
        EXPECT_EQ(engine.GetOffset(), c.offset) << c.socketType;
        // TCP: the server closed after its 4 bytes, and the query still ends well.
        EXPECT_EQ(engine.GetStatus(), horvane::query::STATUS_OK) << c.socketType;
        // A UDP query sends an empty datagram, and a TCP query sends nothing at all.
        EXPECT_TRUE(server.lastRequest().isEmpty()); // an empty datagram, or nothing on TCP
        EXPECT_EQ(server.requests(), 1);
        if (c.kind == Kind::TimeTcp) {
            EXPECT_TRUE(m_statuses.contains(horvane::query::STATUS_CONNECTING));
            EXPECT_TRUE(m_messages.contains(QStringLiteral("使用 TCP 協定連上伺服器")));
        } else {
            EXPECT_FALSE(m_statuses.contains(horvane::query::STATUS_CONNECTING));
        }
        // After the wait the status must still be OK, so the clean-up and the server's close do
        // not turn the result into a failure.
        QTest::qWait(50); // the posted clean-up and the close
        EXPECT_EQ(engine.GetStatus(), horvane::query::STATUS_OK) << c.socketType;
    }
}

TEST_F(QueryNetworkTest, TcpServerThatClosesWithoutTheTimeIsBadData)
{
    m_store->setProtocol(QStringLiteral("Time"));
    m_store->setSocketType(QStringLiteral("TCP"));
    LoopbackTimeServer server({Kind::TimeTcp, Reply::CloseWithoutData, 0.0, {}, {}});
    ASSERT_TRUE(server.isListening()) << server.error().toStdString();
    auto& engine = engineFor(server, false);
    ASSERT_TRUE(runQuery(engine));
    EXPECT_EQ(m_messages.last(), kBadData);
    EXPECT_EQ(engine.GetStatus(), 2);
}

TEST_F(QueryNetworkTest, TcpConnectionRefused)
{
    // A port held by a socket that does not listen: the connection is refused.
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 lets the system choose a free loopback port; getsockname then reads it
    // back for the engine.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);

    m_store->setProtocol(QStringLiteral("Time"));
    m_store->setSocketType(QStringLiteral("TCP"));
    auto s = services();
    s.timePort = ntohs(address.sin_port);
    s.timers = std::make_shared<horvane::query::QtTimerFactory>();
    m_engine = std::make_unique<TimeCheckEngine>(*m_store, s, true);
    connect();
    const bool done = runQuery(*m_engine);
    // The socket is closed before the assertions so an early ASSERT return cannot leak it.
    close(holder);
    ASSERT_TRUE(done);
    EXPECT_TRUE(m_messages.contains(QStringLiteral("使用 TCP 協定連線失敗,請檢查伺服器網址")));
    EXPECT_EQ(m_engine->GetStatus(), 2);
}

TEST_F(QueryNetworkTest, NameLookedUpThroughTheResolverReachesTheServer)
{
    // The fake resolver answers from a table: nothing asks the machine's resolver.
    LoopbackTimeServer server({Kind::Sntp, Reply::Good, 5.0, {}, {}});
    ASSERT_TRUE(server.isListening());
    // The fake resolver maps the test name to the loopback address.
    m_resolver->addresses.insert(QStringLiteral("clock.test"), QStringLiteral("127.0.0.1"));
    m_store->setHost(QStringLiteral("clock.test"));
    auto& engine = engineFor(server);
    ASSERT_TRUE(runQuery(engine));
    EXPECT_EQ(m_messages.value(1), QStringLiteral("查詢 clock.test 主機 IP..."));
    EXPECT_TRUE(m_messages.contains(QStringLiteral("主機 IP 為 127.0.0.1")));
    EXPECT_TRUE(m_statuses.contains(4)); // Q while looking up
    EXPECT_EQ(engine.GetStatus(), horvane::query::STATUS_OK);
    // The tolerance is 50 ms here because only the route to the server is being checked, not
    // measurement precision.
    EXPECT_NEAR(engine.GetOffset(), 5.0, 0.05);
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(QueryNetworkTest, KissOfDeathStopsOrSlowsPeriodicChecking)
{
    struct Case
    {
        const char* code;
        bool denied;          // periodic steps leave the server alone afterwards
        unsigned periodAfter; // seconds the periodic timer runs with afterwards
        const char* message;
    };
    // DENY and RSTR mark the host as denied and keep the 3600 s period. RATE does not deny the
    // host, but the timer's period doubles from 3600 to 7200.
    const Case cases[] = {
        {"DENY", true, 3600, "主機 127.0.0.1 拒絕提供校時服務 (DENY),停止對此主機的週期性查詢"},
        {"RSTR", true, 3600, "主機 127.0.0.1 拒絕提供校時服務 (RSTR),停止對此主機的週期性查詢"},
        {"RATE", false, 7200, "主機 127.0.0.1 要求降低查詢頻率 (RATE),查詢間隔加倍為 7200 秒"},
    };
    for (const Case& c : cases) {
        LoopbackTimeServer::Options options{Kind::Sntp, Reply::KissOfDeath, 0.0, {}, {}};
        options.kissCode = QByteArray(c.code);
        LoopbackTimeServer server(options);
        ASSERT_TRUE(server.isListening());
        m_messages.clear();
        // Fake timers fire only when the test calls fire(), so the periodic check cannot run on
        // its own.
        auto fakeTimers = std::make_shared<FakeTimerFactory>();
        auto s = services();
        s.clock = m_realClock;
        s.sntpPort = server.port();
        s.timers = fakeTimers;
        m_engine = std::make_unique<TimeCheckEngine>(*m_store, s, true);
        connect();
        auto& engine = *m_engine;
        // A known offset that a kiss reply must leave untouched.
        engine.SetOffset(7.0);
        ASSERT_TRUE(engine.StartPeriodicCheck());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.IsQueryRunning(); }, 5000));
        EXPECT_EQ(m_messages.last(), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(engine.GetStatus(), 2) << c.code;
        EXPECT_EQ(engine.GetOffset(), 7.0) << c.code;
        EXPECT_EQ(engine.IsDeniedHost(QStringLiteral("127.0.0.1")), c.denied) << c.code;
        // The test relies on the periodic timer being the second timer the engine creates.
        FakeTimer& periodic = *fakeTimers->timers.at(1);
        EXPECT_EQ(periodic.interval, qint64(c.periodAfter) * 1000) << c.code;
        // The doubling changes only the running timer, not the stored setting.
        EXPECT_EQ(m_store->checkTimePeriod(), 3600u) << c.code; // the user's choice stays

        QTest::qWait(20); // the posted clean-up
        // Firing the timer skips a denied host, so its request count stays 1, but queries a RATE
        // host again, giving 2.
        periodic.fire();
        QTest::qWait(20);
        EXPECT_EQ(server.requests(), c.denied ? 1 : 2) << c.code;
        EXPECT_EQ(engine.IsPeriodic(), true) << c.code;
        if (c.denied) {
            EXPECT_EQ(m_messages.last(),
                      QStringLiteral("主機 127.0.0.1 已拒絕校時服務,略過週期性查詢"));
            // A denied host is skipped only by periodic checks; a query the user starts still
            // reaches it.
            engine.StartQuery(); // the user may still ask
            ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.IsQueryRunning(); }, 5000));
            EXPECT_EQ(server.requests(), 2) << c.code;
        }
        engine.StopPeriodicCheck();
        // The engine is destroyed while this iteration's server still exists.
        m_engine.reset();
    }
}

TEST_F(QueryNetworkTest, GoodReplyWhoseCorrectionFailedShowsF)
{
    LoopbackTimeServer server({Kind::Sntp, Reply::Good, 3.0, {}, {}});
    ASSERT_TRUE(server.isListening());
    m_store->setAutomaticallyCorrectSystemTime(true);
    // The fake setter fails with this error text.
    m_setter->failWith = QStringLiteral("Operation not permitted");
    auto& engine = engineFor(server);
    ASSERT_TRUE(runQuery(engine));
    EXPECT_EQ(m_setter->calls.size(), 1);
    EXPECT_EQ(m_messages.last(), QStringLiteral("設定系統時間發生錯誤，系統時間未作修改。"));
    EXPECT_EQ(engine.GetStatus(), 2); // F, not N
    // Unlike a successful correction, which resets the offset to 0, a failed one keeps the
    // measured value.
    EXPECT_NEAR(engine.GetOffset(), 3.0, 0.05);
}

namespace {
// Qt may call a message handler from any thread, so appends to g_log are guarded.
std::mutex g_logMutex;
QStringList g_log;

void CaptureLog(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // Only messages in the horvane.query category are kept.
    if (context.category != nullptr && qstrcmp(context.category, "horvane.query") == 0) {
        std::lock_guard lock(g_logMutex);
        g_log << text;
    }
}
} // namespace

TEST_F(QueryNetworkTest, LogsMessagesAndTheFourTimesOfEachQuery)
{
    LoopbackTimeServer server({Kind::Sntp, Reply::Good, 1.0, {}, {}});
    ASSERT_TRUE(server.isListening());
    // Enables the category for this query only. The handler and filter rules are restored before
    // the first assertion so a failure cannot leave them in place.
    QLoggingCategory::setFilterRules(QStringLiteral("horvane.query=true"));
    const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
    auto& engine = engineFor(server);
    const bool done = runQuery(engine);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    ASSERT_TRUE(done);
    const QString log = g_log.join(u'\n');
    EXPECT_TRUE(log.contains(kSent)) << log.toStdString();
    EXPECT_TRUE(log.contains(kDoneManual));
    EXPECT_TRUE(log.contains(QStringLiteral("T1 "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" T4 ")));
    // The offset line may print with or without a leading 0.
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("offset 0?[.0-9]+ s"))));
}

TEST_F(QueryNetworkTest, AutomaticCorrectionAfterAGoodReply)
{
    LoopbackTimeServer server({Kind::Sntp, Reply::Good, 10.0, {}, {}});
    ASSERT_TRUE(server.isListening());
    m_store->setAutomaticallyCorrectSystemTime(true);
    auto& engine = engineFor(server);
    // Reading the clock before the query bounds the target the setter receives.
    const qint64 before = m_realClock->now().seconds;
    ASSERT_TRUE(runQuery(engine));
    ASSERT_EQ(m_setter->calls.size(), 1);
    // The target is about now + 10 s; the window from 9 to 12 s allows for time spent in the query
    // and for rounding. The message may print 10.0 or 9.99 because the measured offset is only
    // close to 10.
    EXPECT_GE(m_setter->calls[0].seconds, before + 9);
    EXPECT_LE(m_setter->calls[0].seconds, before + 12);
    EXPECT_TRUE(m_messages.last().startsWith(QStringLiteral("系統時間調快 10.0")) ||
                m_messages.last().startsWith(QStringLiteral("系統時間調快 9.99")))
        << m_messages.last().toStdString();
    // After a correction the system clock has caught up, so the stored offset is 0.
    EXPECT_EQ(engine.GetOffset(), 0.0);
    EXPECT_EQ(engine.GetStatus(), horvane::query::STATUS_OK);
}
