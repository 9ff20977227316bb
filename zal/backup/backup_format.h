#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class QIODevice;

namespace zal {

// The .SBAK backup file: a 104-byte header, then per item a 732-byte record directly followed by
// the item's DACL descriptor. Integers little-endian, texts UTF-16LE, zero-terminated and padded
// with zero bytes to their field.
namespace backup {
inline constexpr qsizetype kHeaderSize = 104;
inline constexpr qsizetype kMagicOffset = 0; // 16 characters room
inline constexpr qsizetype kMagicChars = 16;
inline constexpr qsizetype kVersionOffset = 32; // one byte, 0x15; never examined when reading
inline constexpr char kVersionByte = 0x15;
inline constexpr qsizetype kTimeOffset = 34; // local time "yyyy-MM-dd HH:mm:ss", 32 characters room
inline constexpr qsizetype kTimeChars = 32;
inline constexpr qsizetype kCountOffset = 100; // u32, number of records that follow

inline constexpr qsizetype kRecordSize = 732;
inline constexpr qsizetype kPathOffset = 0; // 300 characters room
inline constexpr qsizetype kPathChars = 300;
inline constexpr qsizetype kOwnerOffset = 600; // owner's account name, 64 characters room
inline constexpr qsizetype kOwnerChars = 64;
inline constexpr qsizetype kLengthOffset = 728; // u32, bytes of the descriptor after the record

inline constexpr char16_t kMagic[] = u"QOR_ZAL_BAK";
} // namespace backup

// One saved item.
struct BackupItem
{
    QString path;
    QString owner;         // account name as it was read when saving
    QByteArray descriptor; // self-relative descriptor holding the DACL; not checked here
};

struct BackupContents
{
    QString creationTime;
    quint32 declaredCount = 0; // what the header says; items may hold fewer
    QList<BackupItem> items;
};

enum class BackupReadStatus
{
    Ok,            // the header was right; items holds every complete record (maybe fewer)
    UnknownFormat, // header cut short or the magic is not exactly the backup's
};

// The 104-byte header.
QByteArray BuildBackupHeader(const QString& creationTime, quint32 count);
// One record followed by its descriptor; texts longer than their room are cut to the room less
// one character.
QByteArray BuildBackupRecord(const QString& path, const QString& owner, QByteArrayView descriptor);

// Reads a backup file's contents without trusting them: a count beyond the records present, a
// record or descriptor cut short and texts without their terminator end the reading or the text
// cleanly, keeping the complete records read before.
BackupReadStatus ParseBackup(QByteArrayView data, BackupContents* contents);
BackupReadStatus ReadBackup(QIODevice& device, BackupContents* contents);

} // namespace zal
