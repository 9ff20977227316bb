#pragma once

#include "zal/platform/drives.h"

#include <optional>

namespace zal {

// What the UDisks2 service on the system bus says of its block devices (HintIgnore, HintSystem,
// the drive's Removable / MediaRemovable, IdLabel), by device path; nothing when it does not
// answer. Answers are kept for two seconds.
std::optional<DeviceHintMap> udisksHints();

} // namespace zal
