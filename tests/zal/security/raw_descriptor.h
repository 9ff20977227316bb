#pragma once

#include <QByteArray>
#include <QString>

namespace testsecurity {

// Writes descriptor bytes straight into a file's NTFS security attribute (ntfs-3g), then reads
// the attribute back; empty result when the write failed or the bytes read back differ,
// else the error text.
QString WriteDescriptorAttribute(const QString& path, const QByteArray& bytes);

// The stored attribute as bytes; empty on failure.
QByteArray ReadDescriptorAttribute(const QString& path);

} // namespace testsecurity
