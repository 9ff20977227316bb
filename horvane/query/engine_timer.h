#pragma once

#include <QObject>
#include <memory>

namespace horvane::query {

// A repeating timer as the engine sees it. start() answers false when no timer is granted,
// so the engine's "no timer" paths can be driven by tests.
class EngineTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool start(qint64 intervalMs) = 0; // restarts a running timer
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

class TimerFactory
{
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<EngineTimer> createTimer() = 0;
};

// QTimer underneath; an interval that does not fit QTimer's int milliseconds is refused.
class QtTimerFactory final : public TimerFactory
{
public:
    std::unique_ptr<EngineTimer> createTimer() override;
};

} // namespace horvane::query
