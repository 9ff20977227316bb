#pragma once

#include "horvane/platform/clock_setter.h"
#include "horvane/platform/system_clock.h"
#include "horvane/query/engine_timer.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace horvane::query {

// What the query engine needs from outside; tests replace any of it.
struct TimeCheckServices
{
    std::shared_ptr<const platform::SystemClock> clock;
    std::shared_ptr<platform::ClockSetter> clockSetter;
    std::shared_ptr<TimerFactory> timers;      // reply timeout and periodic timer
    std::function<void()> beep;                // one audible signal
    std::function<void(const QString&)> alert; // a notice with an OK button
    quint16 sntpPort = 123;
    quint16 timePort = 37;
    std::chrono::milliseconds replyTimeout{25000}; // counted from the connect step

    // The real clock, clock setter, QTimers, QApplication::beep and a message box.
    static TimeCheckServices system();
};

} // namespace horvane::query
