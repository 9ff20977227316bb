#pragma once

#include "horvane/platform/system_clock.h"

#include <QtGlobal>
#include <optional>

namespace horvane::query {

// Asks the kernel to stamp each datagram that arrives on the socket with its arrival time
// (SO_TIMESTAMPNS), so the reply's arrival does not wait for a busy event loop.
bool EnableReceiveStamps(qintptr socketDescriptor);

// The kernel's arrival time of the next datagram waiting on the socket, read without taking the
// datagram; nothing when none is waiting or it carries no stamp.
std::optional<platform::ClockSample> PeekReceiveStamp(qintptr socketDescriptor);

} // namespace horvane::query
