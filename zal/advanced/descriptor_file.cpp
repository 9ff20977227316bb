/*
 * Checks, reads and writes self-relative security descriptor files, and fetches a live object's
 * descriptor for export. IsDescriptorFile parses the header, then each present part (owner and
 * group SIDs, SACL and DACL) at its offset through PartEnd. It rejects data that runs past the
 * last part's 4-byte padding. ReadDescriptorFile caps the size, reads the file and validates it,
 * telling unreadable files apart from non-descriptors.
 */
#include "zal/advanced/descriptor_file.h"

#include "zal/platform/le_bytes.h"
#include "zal/platform/logging.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"

#include <QFile>
#include <QSaveFile>

namespace zal {
namespace {

// End of the part at offset (0: none), or -1 when it does not parse.
qsizetype PartEnd(QByteArrayView data, quint32 offset, bool isAcl)
{
    // An offset of 0 marks an absent part; returning 0 never raises the running end above the
    // header.
    if (offset == 0)
        return 0;
    // An offset at or past the data's end cannot hold a part.
    if (offset >= quint32(data.size()))
        return -1;
    qsizetype used = 0;
    const QByteArrayView rest = data.sliced(offset);
    // The parsers report the bytes they used, so a SID at offset 20 using 12 bytes ends at 32.
    const bool ok =
        isAcl ? Acl::fromBytes(rest, &used).has_value() : Sid::fromBytes(rest, &used).has_value();
    return ok ? qsizetype(offset) + used : -1;
}

} // namespace

bool IsDescriptorFile(QByteArrayView data)
{
    // The whole header must be present before the control word and the four offsets are read from
    // it.
    if (data.size() < SecurityDescriptor::HeaderSize)
        return false;
    if (!SecurityDescriptor::fromBytes(data))
        return false;
    // The control word sits at bytes 2–3; the SACL and DACL offsets count only when their present
    // bits are set.
    const quint16 control = le::u16(data, 2);
    qsizetype end = SecurityDescriptor::HeaderSize;
    const struct
    {
        qsizetype at;
        bool isAcl;
        bool present;
    } parts[] = {
        {4, false, true},
        {8, false, true},
        {12, true, bool(control & SE_SACL_PRESENT)},
        {16, true, bool(control & SE_DACL_PRESENT)},
    };
    for (const auto& part : parts) {
        if (!part.present)
            continue;
        const qsizetype partEnd = PartEnd(data, le::u32(data, part.at), part.isAcl);
        if (partEnd < 0)
            return false;
        // Parts may come in any order, so the furthest end is kept: an end of 45 rounds up to 48,
        // so 48 bytes pass and 49 fail.
        end = qMax(end, partEnd);
    }
    // Parts are 4-byte aligned; anything past the last one's padding is not the descriptor's.
    return data.size() <= ((end + 3) & ~qsizetype(3));
}

DescriptorFileRead ReadDescriptorFile(const QString& fileName, QByteArray* descriptor)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return DescriptorFileRead::Unreadable;
    // A descriptor is at most a few hundred kilobytes; a larger file is not one.
    constexpr qint64 kMaxSize = 1 << 20;
    if (file.size() > kMaxSize)
        return DescriptorFileRead::NotADescriptor;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open counts as unreadable, not as a bad format.
    if (file.error() != QFileDevice::NoError)
        return DescriptorFileRead::Unreadable;
    if (!IsDescriptorFile(bytes))
        return DescriptorFileRead::NotADescriptor;
    *descriptor = bytes;
    return DescriptorFileRead::Ok;
}

bool WriteDescriptorFile(const QString& fileName, QByteArrayView descriptor)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels the save file so the target stays untouched; only commit replaces it.
    if (file.write(descriptor.data(), descriptor.size()) != descriptor.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

WinError ReadExportDescriptor(const QString& objectPath, QByteArray* descriptor)
{
    // The error is logged at debug level and returned unchanged; export writes an empty file when
    // it is not success.
    const WinError error = securityServices().getFileDacl(objectPath, descriptor);
    qCDebug(lcSecurity) << "descriptor of" << objectPath << "for export:" << winErrorName(error);
    return error;
}

} // namespace zal
