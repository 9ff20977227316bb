#include "horvane/query/time_check_services.h"

namespace horvane::query {

TimeCheckServices TimeCheckServices::system()
{
    TimeCheckServices services;
    services.clock = std::make_shared<platform::RealtimeClock>();
    services.clockSetter = std::make_shared<platform::RealtimeClockSetter>();
    services.timers = std::make_shared<QtTimerFactory>();
    services.resolver = std::make_shared<SystemHostResolver>();
    return services;
}

} // namespace horvane::query
