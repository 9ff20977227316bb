// Accuracy of the SNTP offset against a server on 127.0.0.1 whose clock runs a known amount
// ahead. The goal: the worst error over 20 queries, the first one included, within 1 ms. The
// first query of each round is started while the event loop is kept busy for a while, as it is
// while the clock window is built at start-up: the reply's arrival must not wait for the loop.
#include "horvane/platform/clock_setter.h"
#include "horvane/query/time_check_engine.h"
#include "horvane/settings/settings_store.h"
#include "loopback_time_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr double kServerOffset = 12.5; // seconds the server runs ahead
constexpr int kQueries = 20;
constexpr auto kBusyAtStart = std::chrono::milliseconds(8);

// Never sets the real clock.
class NoClockSetter final : public horvane::platform::ClockSetter
{
public:
    horvane::platform::ClockSetResult setTime(qint64, int) override { return {true, {}}; }
};

bool RunQuery(horvane::query::TimeCheckEngine& engine, bool busyFirst)
{
    QEventLoop loop;
    QObject::connect(&engine, &horvane::query::TimeCheckEngine::queryFinished, &loop,
                     [&] { QTimer::singleShot(0, &loop, &QEventLoop::quit); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    engine.StartQuery();
    if (busyFirst) {
        // The reply arrives meanwhile; the loop sees it only afterwards.
        const auto until = std::chrono::steady_clock::now() + kBusyAtStart;
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    if (engine.IsQueryRunning()) {
        loop.exec();
    }
    return !engine.IsQueryRunning() && engine.GetStatus() == 0;
}

void BM_SntpOffsetError(benchmark::State& state)
{
    QTemporaryDir dir;
    horvane::settings::SettingsStore store(dir.filePath(QStringLiteral("horvane.conf")));
    store.setHost(QStringLiteral("127.0.0.1"));
    store.setCheckTimePeriodically(false);
    store.setAutomaticallyCorrectSystemTime(false);
    LoopbackTimeServer server(
        {LoopbackTimeServer::Kind::Sntp, LoopbackTimeServer::Reply::Good, kServerOffset, {}, {}});
    if (!server.isListening()) {
        state.SkipWithError(server.error().toStdString().c_str());
        return;
    }
    auto services = horvane::query::TimeCheckServices::system();
    services.clockSetter = std::make_shared<NoClockSetter>();
    services.sntpPort = server.port();
    services.beep = [] {};
    services.alert = [](const QString&) {};

    double worst = 0.0;
    double sum = 0.0;
    int count = 0;
    for (auto _ : state) {
        horvane::query::TimeCheckEngine engine(store, services, true);
        for (int i = 0; i < kQueries; ++i) {
            if (!RunQuery(engine, i == 0)) {
                state.SkipWithError("query failed");
                return;
            }
            const double error = std::fabs(engine.GetOffset() - kServerOffset);
            worst = std::max(worst, error);
            sum += error;
            ++count;
        }
    }
    state.counters["worst_error_ms"] = worst * 1000.0;
    state.counters["mean_error_ms"] = count > 0 ? sum / count * 1000.0 : 0.0;
    state.counters["queries"] = count;
}
BENCHMARK(BM_SntpOffsetError)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
