#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zal {

// The chosen file name with ".SBAK" appended unless its last five characters already are that,
// in any letter case.
QString BackupFileName(const QString& chosen);

// The header's creation-time text for a local time: "yyyy-MM-dd HH:mm:ss".
QString BackupCreationTime(const QDateTime& localTime);

struct BackupWriteResult
{
    bool ok = false;
    int written = 0; // records written (items whose DACL could be read)
    QString error;   // the file error when !ok; the part written so far stays on disk
};

// Saves the DACL and owner name of every item, in order, into a backup file. An item whose DACL
// can't be read gets no record. An existing file is written over from its start, not truncated:
// its tail beyond the new records stays, unreachable past the header's count.
BackupWriteResult WriteBackupFile(const QString& filePath, const QStringList& items,
                                  const QString& creationTime);

} // namespace zal
