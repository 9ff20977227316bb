/*
 * Runs clock correction against the fake timedated on a private D-Bus bus and reads back the calls
 * it records in its file. It also checks the capability-based choice between setting the clock
 * directly and asking a privileged setter. Each TimedatedBus gets its own bus, record file and
 * service process. The engine tests give TimeCheckEngine a TimedatedClockSetter pointed at that
 * bus in place of the fixture's setter.
 */
#include "../query/engine_fixture.h"
#include "horvane/platform/system_clock_setter.h"
#include "horvane/platform/timedated_clock_setter.h"
#include "private_dbus.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using horvane::platform::ClockSetResult;
using horvane::platform::TimedatedClockSetter;

// The private bus with the stand-in timedated answering in `mode`.
class TimedatedBus
{
public:
    // Starts the service and waits for its "ready" line, which the service prints only after it
    // has registered its object and name. If the bus, the start or the read fails, ready() stays
    // false and error() gathers the bus and service messages.
    explicit TimedatedBus(const QString& mode)
    {
        if (!m_bus.isRunning())
            return;
        m_record = m_dir.filePath(QStringLiteral("calls"));
        m_service.start(QStringLiteral(FAKE_TIMEDATED), {m_bus.address(), m_record, mode});
        if (m_service.waitForStarted(5000))
            m_service.waitForReadyRead(5000);
        m_ready = m_service.readLine().trimmed() == "ready";
    }
    ~TimedatedBus()
    {
        m_service.kill();
        m_service.waitForFinished(3000);
    }
    bool ready() const { return m_ready; }
    QString address() const { return m_bus.address(); }
    QString error() const
    {
        // readAllStandardError is not const, hence the cast in this const getter.
        return m_bus.error() +
               QString::fromLocal8Bit(const_cast<QProcess&>(m_service).readAllStandardError());
    }
    QList<QByteArray> calls() const
    {
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Each recorded call is one line ending in a newline, so the split leaves an empty last
        // item, which NonEmpty drops.
        return f.readAll().split('\n');
    }

private:
    testsupport::PrivateDBus m_bus;
    QTemporaryDir m_dir;
    QString m_record;
    QProcess m_service;
    bool m_ready = false;
};

QList<QByteArray> NonEmpty(const QList<QByteArray>& lines)
{
    QList<QByteArray> out;
    for (const QByteArray& l : lines)
        if (!l.isEmpty())
            out << l;
    return out;
}

class TimedatedTest : public EngineFixture
{};

TEST_F(TimedatedTest, CorrectionAsksTimedatedForTheCorrectedTime)
{
    TimedatedBus bus(QStringLiteral("ok"));
    ASSERT_TRUE(bus.ready()) << bus.error().toStdString();

    horvane::query::TimeCheckServices s = services();
    s.clockSetter = std::make_shared<TimedatedClockSetter>(bus.address());
    horvane::query::TimeCheckEngine engine(*m_store, s, false);
    QStringList messages;
    QObject::connect(&engine, &horvane::query::TimeCheckEngine::messageShown,
                     [&](const QString& text) { messages << text; });

    engine.SetOffset(1.5); // the fake clock reads 1700000000.250
    engine.CorrectSystemClock();

    // 1700000000.250 + 1.5 = 1700000001.750 s, sent as 1700000001750000 microseconds with relative
    // 0. The corrected time is therefore set as an absolute value, with interactive on.
    const QList<QByteArray> calls = NonEmpty(bus.calls());
    ASSERT_EQ(calls.size(), 1);
    // usec_utc, relative, interactive, interactive authorisation allowed on the message
    EXPECT_EQ(calls[0], QByteArray("1700000001750000 0 1 1"));
    EXPECT_EQ(messages.last(), QStringLiteral("系統時間調快 1.500 秒"));
    // A successful correction resets the offset to zero.
    EXPECT_EQ(engine.GetOffset(), 0.0);
}

TEST_F(TimedatedTest, RefusalsGiveTheirMessages)
{
    struct Case
    {
        const char* mode;
        const char* window;
    };
    // Each failure text ends with the service's own error message in parentheses after a blank
    // line; \r is the line break these messages use.
    const Case cases[] = {
        {"ntp", "系統時間由另一個校時服務自動同步，無法更改\r請先關閉自動校時 (timedatectl set-ntp "
                "false)\r\r(Automatic time synchronization is enabled)"},
        {"denied", "權限不足無法更改系統時間\r請關閉自動更改時間選項\r\r(Access denied)"},
    };
    for (const Case& c : cases) {
        TimedatedBus bus(QString::fromLatin1(c.mode));
        ASSERT_TRUE(bus.ready()) << bus.error().toStdString();
        horvane::query::TimeCheckServices s = services();
        s.clockSetter = std::make_shared<TimedatedClockSetter>(bus.address());
        horvane::query::TimeCheckEngine engine(*m_store, s, false);
        QSignalSpy failed(&engine, &horvane::query::TimeCheckEngine::clockCorrectionFailed);
        engine.SetOffset(-0.25);
        engine.CorrectSystemClock();
        ASSERT_EQ(failed.count(), 1) << c.mode;
        EXPECT_EQ(failed.at(0).at(0).toString(), QString::fromUtf8(c.window)) << c.mode;
        // A refusal leaves the offset as it was, and exactly one SetTime call is made with no
        // retry.
        EXPECT_EQ(engine.GetOffset(), -0.25) << c.mode;
        EXPECT_EQ(NonEmpty(bus.calls()).size(), 1) << c.mode;
    }
}

TEST(TimedatedSetter, NoServiceOnTheBusFailsWithTheBusText)
{
    testsupport::PrivateDBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    EnsureQtApplication();
    // With no service owning the name, the call fails with the bus's error text.
    // automaticSyncActive stays false because no automatic-sync error came back.
    TimedatedClockSetter setter(bus.address(), std::chrono::seconds(5));
    const ClockSetResult result = setter.setTime(1700000000, 0);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(result.automaticSyncActive);
}

TEST(SystemClockSetter, TheRightDecidesWhoSetsTheClock)
{
    for (const bool hasRight : {true, false}) {
        auto direct = std::make_shared<FakeClockSetter>();
        auto privileged = std::make_shared<FakeClockSetter>();
        // The predicate alone picks the setter: with the right, the direct setter gets the call,
        // and without it the privileged one does.
        horvane::platform::SystemClockSetter setter([=] { return hasRight; }, direct, privileged);
        EXPECT_TRUE(setter.setTime(1700000000, 5).ok);
        EXPECT_EQ(direct->calls.size(), hasRight ? 1 : 0);
        EXPECT_EQ(privileged->calls.size(), hasRight ? 0 : 1);
    }
}

TEST(SystemClockSetter, EffectiveCapabilitiesFromProcStatus)
{
    using horvane::platform::EffectiveCapabilities;
    // CapEff is read as hex, so 0000000002000000 is 1 << 25.
    EXPECT_EQ(EffectiveCapabilities("Name:\tx\nCapInh:\t0\nCapEff:\t0000000002000000\n"),
              quint64(1) << 25);
    // 000001ffffffffff sets bits 0 to 40, so bit 25 is among them.
    EXPECT_EQ(EffectiveCapabilities("CapEff:\t000001ffffffffff\n") >> 25 & 1, 1U);
    // A missing CapEff line, or one that is not hex, gives 0.
    EXPECT_EQ(EffectiveCapabilities("Name:\tx\n"), 0U);
    EXPECT_EQ(EffectiveCapabilities("CapEff:\tzz\n"), 0U);
}

} // namespace
