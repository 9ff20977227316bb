#include "zal/backup/backup_format.h"

#include "zal/platform/le_bytes.h"

#include <QBuffer>
#include <QIODevice>

namespace zal {
namespace {

using namespace backup;

// Puts text into a zeroed field of roomChars UTF-16 units, cut to leave room for the terminator.
void PutText(QByteArray& out, qsizetype at, qsizetype roomChars, const QString& text)
{
    const qsizetype n = qMin(text.size(), roomChars - 1);
    for (qsizetype i = 0; i < n; ++i)
        le::set16(out, at + 2 * i, text.at(i).unicode());
}

// The text of a field up to its terminator, or the whole field when it has none.
QString GetText(QByteArrayView in, qsizetype at, qsizetype roomChars)
{
    QString text;
    for (qsizetype i = 0; i < roomChars; ++i) {
        const char16_t c = le::u16(in, at + 2 * i);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

// Reads exactly n bytes, in pieces so that a length read from the file never decides an
// allocation before the bytes are really there.
bool ReadExactly(QIODevice& device, qint64 n, QByteArray* out)
{
    out->clear();
    if (!device.isSequential() && device.size() - device.pos() < n)
        return false;
    constexpr qint64 kPiece = 64 * 1024;
    while (out->size() < n) {
        const QByteArray piece = device.read(qMin(kPiece, n - out->size()));
        if (piece.isEmpty())
            return false;
        out->append(piece);
    }
    return true;
}

} // namespace

QByteArray BuildBackupHeader(const QString& creationTime, quint32 count)
{
    QByteArray header(kHeaderSize, '\0');
    PutText(header, kMagicOffset, kMagicChars, QString::fromUtf16(kMagic));
    header[kVersionOffset] = kVersionByte;
    PutText(header, kTimeOffset, kTimeChars, creationTime);
    le::set32(header, kCountOffset, count);
    return header;
}

QByteArray BuildBackupRecord(const QString& path, const QString& owner, QByteArrayView descriptor)
{
    QByteArray record(kRecordSize, '\0');
    PutText(record, kPathOffset, kPathChars, path);
    PutText(record, kOwnerOffset, kOwnerChars, owner);
    le::set32(record, kLengthOffset, quint32(descriptor.size()));
    record.append(descriptor.data(), descriptor.size());
    return record;
}

BackupReadStatus ReadBackup(QIODevice& device, BackupContents* contents)
{
    *contents = BackupContents();
    QByteArray header;
    if (!ReadExactly(device, kHeaderSize, &header))
        return BackupReadStatus::UnknownFormat;
    // Exact and case-sensitive: the text up to its terminator must be the magic itself.
    if (GetText(header, kMagicOffset, kMagicChars) != QString::fromUtf16(kMagic))
        return BackupReadStatus::UnknownFormat;
    contents->creationTime = GetText(header, kTimeOffset, kTimeChars);
    contents->declaredCount = le::u32(header, kCountOffset);

    QByteArray record;
    for (quint32 i = 0; i < contents->declaredCount; ++i) {
        if (!ReadExactly(device, kRecordSize, &record))
            break;
        BackupItem item;
        item.path = GetText(record, kPathOffset, kPathChars);
        item.owner = GetText(record, kOwnerOffset, kOwnerChars);
        if (!ReadExactly(device, le::u32(record, kLengthOffset), &item.descriptor))
            break;
        contents->items.append(std::move(item));
    }
    return BackupReadStatus::Ok;
}

BackupReadStatus ParseBackup(QByteArrayView data, BackupContents* contents)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadBackup(buffer, contents);
}

} // namespace zal
