#pragma once

#include "horvane/platform/clock_setter.h"
#include "horvane/platform/system_clock.h"
#include "horvane/query/engine_timer.h"
#include "horvane/query/host_lookup.h"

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
    std::shared_ptr<HostResolver> resolver;    // host-name look-ups
    std::function<bool()> networkUp;           // an interface besides loopback is up
    std::function<void()> beep;                // one audible signal; the window side fills it
    std::function<void(const QString&)> alert; // a notice with an OK button; the window side
    quint16 sntpPort = 123;
    quint16 timePort = 37;
    std::chrono::milliseconds replyTimeout{25000}; // counted from the connect step

    // The real clock, clock setter, QTimers and the system's resolver; no beep or alert, which
    // belong to the window that shows the engine (CTimeCheckWnd fills them).
    static TimeCheckServices system();
};

} // namespace horvane::query
