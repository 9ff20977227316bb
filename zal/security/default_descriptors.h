#pragma once

#include <QByteArray>

namespace zal {

// The built-in default descriptors (self-relative, DACL only), copied from the resources on first
// use and kept for the whole run. Call DefaultDescriptors() once at start-up so that workers only
// read them.
struct DefaultDescriptorSet
{
    QByteArray root;             // a drive root other than the Windows drive (204 bytes)
    QByteArray systemFolder;     // the Windows folder and its system folders (264 bytes)
    QByteArray windowsDriveRoot; // the root of the Windows drive (180 bytes)
};

const DefaultDescriptorSet& DefaultDescriptors();

} // namespace zal
