/*
 * Adapts QTimer to the EngineTimer interface, handing out a fresh timer for each request.
 */
#include "horvane/query/engine_timer.h"

#include <QTimer>
#include <limits>

namespace horvane::query {

namespace {
class QtEngineTimer final : public EngineTimer
{
public:
    QtEngineTimer() { connect(&m_timer, &QTimer::timeout, this, &EngineTimer::timeout); }

    bool start(qint64 intervalMs) override
    {
        // Stopping first means a refused interval leaves no old timer running, so isActive()
        // agrees with the false answer.
        m_timer.stop();
        if (intervalMs < 0 || intervalMs > std::numeric_limits<int>::max()) {
            return false;
        }
        m_timer.start(static_cast<int>(intervalMs));
        return m_timer.isActive();
    }

    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};
} // namespace

std::unique_ptr<EngineTimer> QtTimerFactory::createTimer()
{
    return std::make_unique<QtEngineTimer>();
}

} // namespace horvane::query
