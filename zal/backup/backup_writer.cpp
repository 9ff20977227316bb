/*
 * Writes backup files. The helpers give the file name and the header's time text. WriteBackupFile
 * first writes a header whose count is zero, then one record for each item whose DACL can be read.
 * It then seeks back to rewrite the header with the real count.
 */
#include "zal/backup/backup_writer.h"

#include "zal/backup/backup_format.h"
#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"
#include "zal/security/account_names.h"

#include <QFile>

namespace zal {

QString BackupFileName(const QString& chosen)
{
    const QString extension = QStringLiteral(".SBAK");
    // right() returns the whole string when it is shorter, so "bak" becomes "bak.SBAK", while
    // "x.sbak" is kept as it is.
    if (chosen.right(extension.size()).compare(extension, Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + extension;
}

QString BackupCreationTime(const QDateTime& localTime)
{
    return localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

BackupWriteResult WriteBackupFile(const QString& filePath, const QStringList& items,
                                  const QString& creationTime)
{
    BackupWriteResult result;
    QFile file(filePath);
    // ReadWrite: opens or creates without truncating.
    if (!file.open(QIODevice::ReadWrite)) {
        result.error = file.errorString();
        return result;
    }
    // The error text is taken before flushing, so it reports the failed write; result.ok stays
    // false.
    auto fail = [&] {
        result.error = file.errorString();
        file.flush();
        return result;
    };
    // A placeholder count of 0; the real count replaces it after the loop.
    if (file.write(BuildBackupHeader(creationTime, 0)) != backup::kHeaderSize)
        return fail();

    for (const QString& path : items) {
        QByteArray descriptor;
        const WinError error = securityServices().getFileDacl(path, &descriptor);
        // An empty descriptor is treated like a failed read, so no record holds a zero-length
        // descriptor.
        if (error != ERROR_SUCCESS || descriptor.isEmpty()) {
            qCDebug(lcSecurity) << "backup leaves out" << path << ":" << winErrorName(error);
            continue;
        }
        const QByteArray record = BuildBackupRecord(path, GetOwnerName(path), descriptor);
        if (file.write(record) != record.size())
            return fail();
        ++result.written;
    }

    // The count is known only now.
    if (!file.seek(0) ||
        file.write(BuildBackupHeader(creationTime, quint32(result.written))) != backup::kHeaderSize)
        return fail();
    if (!file.flush())
        return fail();
    file.close();
    result.ok = true;
    return result;
}

} // namespace zal
