#pragma once

#include <QString>
#include <QtGlobal>

namespace horvane::platform {

struct ClockSetResult
{
    bool ok = false;
    QString error; // the system's text for the failure (strerror), empty on success
    // Refused because another time service keeps the clock synchronised.
    bool automaticSyncActive = false;
};

// Sets the system clock. The real one needs CAP_SYS_TIME; tests always use a fake.
class ClockSetter
{
public:
    virtual ~ClockSetter() = default;
    // The UTC instant unixSeconds + milliseconds / 1000; milliseconds is 0..999.
    virtual ClockSetResult setTime(qint64 unixSeconds, int milliseconds) = 0;
};

// clock_settime(CLOCK_REALTIME).
class RealtimeClockSetter final : public ClockSetter
{
public:
    ClockSetResult setTime(qint64 unixSeconds, int milliseconds) override;
};

// The C library's text for an errno value, in the user's locale.
QString SystemErrorText(int errnum);

} // namespace horvane::platform
