#pragma once

#include "zal/platform/win_error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zal {

// Descriptor files hold exactly the bytes of one self-relative security descriptor.

// True when data is a well-formed self-relative descriptor whose header, owner, group, SACL and
// DACL (with its entries) lie inside data and nothing follows its last part but the padding to
// four bytes. An empty file is not one.
bool IsDescriptorFile(QByteArrayView data);

// Outcome of reading a descriptor file.
enum class DescriptorFileRead
{
    Ok,
    Unreadable,     // the file can't be opened or read
    NotADescriptor, // the content fails IsDescriptorFile
};
DescriptorFileRead ReadDescriptorFile(const QString& fileName, QByteArray* descriptor);

// Writes the bytes as the whole file, replacing an existing one. False when it can't be written.
bool WriteDescriptorFile(const QString& fileName, QByteArrayView descriptor);

// The descriptor an export of a live object writes: the object's DACL as the system returns it
// when only the DACL is asked for (owner and group offsets 0).
WinError ReadExportDescriptor(const QString& objectPath, QByteArray* descriptor);

} // namespace zal
