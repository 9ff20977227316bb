#include "horvane/query/time_check_services.h"

#include "horvane/platform/system_clock_setter.h"

#include <QApplication>
#include <QMessageBox>

namespace horvane::query {

TimeCheckServices TimeCheckServices::system()
{
    TimeCheckServices services;
    services.clock = std::make_shared<platform::RealtimeClock>();
    services.clockSetter = platform::SystemClockSetter::create();
    services.timers = std::make_shared<QtTimerFactory>();
    services.beep = [] { QApplication::beep(); };
    services.alert = [](const QString& text) {
        QMessageBox::warning(nullptr, QString(), text, QMessageBox::Ok);
    };
    return services;
}

} // namespace horvane::query
