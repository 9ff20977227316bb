#pragma once

#include "zal/platform/drives.h"

#include <optional>

class QDBusConnection;

namespace zal {

// What the UDisks2 service on the system bus says of its block devices (HintIgnore, HintSystem,
// the drive's Removable / MediaRemovable, IdLabel), by device path; nothing when it does not
// answer. Answers are kept for two seconds.
std::optional<DeviceHintMap> udisksHints();

// The same asked of the service on a given bus, each time (tests use a bus of their own).
std::optional<DeviceHintMap> udisksHintsFrom(const QDBusConnection& bus);

} // namespace zal
