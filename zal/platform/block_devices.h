#pragma once

#include <QString>
#include <optional>

namespace zal::block_devices {

// The file system's label read from a device or an image file ("/dev/sdb1", "/tmp/disk.img");
// empty when there is none or the source can't be read.
QString labelOf(const QString& source);

// The kernel's removable flag of the disk behind a device node (a partition answers for its
// disk); nothing when source is no block device or a loop device (an image: neither).
std::optional<bool> removableOf(const QString& source);

} // namespace zal::block_devices
