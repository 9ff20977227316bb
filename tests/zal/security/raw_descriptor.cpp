/*
 * Reads and writes the NTFS security attribute "system.ntfs_acl" through Linux extended
 * attributes, so tests can set up and inspect descriptors without going through the engine. Each
 * write is checked by reading the attribute back. Reading asks for the size first and then fills a
 * buffer of that size. The last two helpers parse stored bytes into a SecurityDescriptor or build
 * bytes from an owner, entries and control bits.
 */
#include "tests/zal/security/raw_descriptor.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace testsecurity {
namespace {

constexpr char kAttribute[] = "system.ntfs_acl";

} // namespace

QString WriteDescriptorAttribute(const QString& path, const QByteArray& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    // A flags value of 0 creates the attribute or replaces an existing one.
    if (setxattr(native.constData(), kAttribute, bytes.constData(), bytes.size(), 0) != 0)
        return QStringLiteral("setxattr: ") + QString::fromLocal8Bit(std::strerror(errno));
    const QByteArray stored = ReadDescriptorAttribute(path);
    // Catches a file system that accepts the write but stores different bytes.
    if (stored != bytes)
        return QStringLiteral("attribute reads back as ") + QString::fromLatin1(stored.toHex()) +
               QStringLiteral(" instead of ") + QString::fromLatin1(bytes.toHex());
    return {};
}

QByteArray ReadDescriptorAttribute(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // Ask for the size first: a too-small buffer gives EIO on ntfs-3g.
    const ssize_t size = getxattr(native.constData(), kAttribute, nullptr, 0);
    // An error and a zero-length attribute both give empty bytes, so a missing file reads like a
    // missing attribute.
    if (size <= 0)
        return {};
    QByteArray bytes(size, '\0');
    const ssize_t read = getxattr(native.constData(), kAttribute, bytes.data(), bytes.size());
    if (read < 0)
        return {};
    // Trims the buffer to what the second call returned.
    bytes.resize(read);
    return bytes;
}

zal::SecurityDescriptor StoredDescriptor(const QString& path)
{
    return zal::SecurityDescriptor::fromBytes(ReadDescriptorAttribute(path))
        .value_or(zal::SecurityDescriptor());
}

QByteArray DescriptorBytes(const zal::Sid& owner, const QList<zal::Ace>& entries, quint16 control)
{
    zal::SecurityDescriptor sd;
    sd.setOwner(owner);
    sd.setGroup(zal::Sid::administrators());
    sd.setDacl(zal::Acl(entries));
    sd.setControl(control);
    return sd.bytes();
}

} // namespace testsecurity
