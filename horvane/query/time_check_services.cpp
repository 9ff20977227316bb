/*
 * Builds the production services from the real clock, system clock setter, Qt timers and system
 * resolver; networkUp, beep and alert stay empty.
 */
#include "horvane/query/time_check_services.h"

#include "horvane/platform/system_clock_setter.h"

namespace horvane::query {

TimeCheckServices TimeCheckServices::system()
{
    TimeCheckServices services;
    services.clock = std::make_shared<platform::RealtimeClock>();
    services.clockSetter = platform::SystemClockSetter::create();
    services.timers = std::make_shared<QtTimerFactory>();
    services.resolver = std::make_shared<SystemHostResolver>();
    return services;
}

} // namespace horvane::query
