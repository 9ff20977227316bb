#pragma once

#include "zal/platform/ace.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/sid.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsecurity {

// Writes descriptor bytes straight into a file's NTFS security attribute (ntfs-3g), then reads
// the attribute back; empty result when the write failed or the bytes read back differ,
// else the error text.
QString WriteDescriptorAttribute(const QString& path, const QByteArray& bytes);

// The stored attribute as bytes; empty on failure.
QByteArray ReadDescriptorAttribute(const QString& path);

// The stored descriptor; an empty one when it can't be read.
zal::SecurityDescriptor StoredDescriptor(const QString& path);

// A descriptor with owner, Administrators as group, a DACL of entries and control bits.
QByteArray DescriptorBytes(const zal::Sid& owner, const QList<zal::Ace>& entries,
                           quint16 control = 0);

} // namespace testsecurity
