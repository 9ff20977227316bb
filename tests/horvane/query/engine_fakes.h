#pragma once

#include "horvane/platform/clock_setter.h"
#include "horvane/platform/system_clock.h"
#include "horvane/query/engine_timer.h"
#include "horvane/query/host_lookup.h"
#include "horvane/query/time_check_services.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <memory>

// A clock that reads what the test set.
class FakeClock final : public horvane::platform::SystemClock
{
public:
    explicit FakeClock(qint64 seconds = 1700000000, int milliseconds = 250)
    {
        set(seconds, milliseconds);
    }
    void set(qint64 seconds, int milliseconds)
    {
        m_seconds = seconds;
        m_milliseconds = milliseconds;
    }
    horvane::platform::ClockSample now() const override
    {
        return {m_seconds.load(), m_milliseconds.load()};
    }

private:
    std::atomic<qint64> m_seconds{0};
    std::atomic<int> m_milliseconds{0};
};

// Records what the engine would set the clock to; never touches the real one.
class FakeClockSetter final : public horvane::platform::ClockSetter
{
public:
    struct Call
    {
        qint64 seconds;
        int milliseconds;
    };
    horvane::platform::ClockSetResult setTime(qint64 seconds, int milliseconds) override
    {
        calls.push_back({seconds, milliseconds});
        if (!failWith.isEmpty()) {
            return {false, failWith};
        }
        return {true, {}};
    }
    QVector<Call> calls;
    QString failWith; // non-empty: every call fails with this text
};

class FakeTimer final : public horvane::query::EngineTimer
{
public:
    bool start(qint64 intervalMs) override
    {
        ++starts;
        if (refuse) {
            active = false;
            return false;
        }
        interval = intervalMs;
        active = true;
        return true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    void fire() { emit timeout(); }

    qint64 interval = -1;
    bool active = false;
    bool refuse = false;
    int starts = 0;
};

// Hands out FakeTimers and keeps a pointer to each, in creation order.
class FakeTimerFactory final : public horvane::query::TimerFactory
{
public:
    std::unique_ptr<horvane::query::EngineTimer> createTimer() override
    {
        auto timer = std::make_unique<FakeTimer>();
        timers.push_back(timer.get());
        return timer;
    }
    QVector<FakeTimer*> timers; // [0] reply timeout, [1] periodic
};

// Answers look-ups from a table, from the event loop, as the system's resolver would; names not
// in the table are not found. Nothing leaves the machine.
class FakeResolver final : public horvane::query::HostResolver
{
public:
    int lookup(const QString& name, QObject* receiver,
               std::function<void(const QHostInfo&)> done) override
    {
        asked << name;
        if (refuse) {
            return -1;
        }
        const int id = ++m_nextId;
        QHostInfo info(id);
        info.setHostName(name);
        if (addresses.contains(name)) {
            info.setAddresses({QHostAddress(addresses.value(name))});
        } else {
            info.setError(QHostInfo::HostNotFound);
            info.setErrorString(QStringLiteral("Host not found"));
        }
        QTimer::singleShot(0, receiver, [this, id, info, done = std::move(done)] {
            if (!aborted.contains(id)) {
                done(info);
            }
        });
        return id;
    }
    void abort(int id) override { aborted << id; }

    QMap<QString, QString> addresses; // name -> dotted address
    bool refuse = false;
    QStringList asked;
    QVector<int> aborted;

private:
    int m_nextId = 0;
};
