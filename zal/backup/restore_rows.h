#pragma once

#include "zal/backup/backup_format.h"
#include "zal/security/default_locations.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace zal {

enum class RestoreMode
{
    Backup,   // rows from a backup file; every row is restored, the Status column tells how
    Defaults, // the built-in default descriptors; only checked rows are restored
};

// Columns of the restore list. Column 2 is "Status" in backup mode, "File system" in defaults
// mode.
enum RestoreColumn : int
{
    kRestoreColName = 0,
    kRestoreColPath = 1,
    kRestoreColStatusOrFs = 2,
    kRestoreColAccess = 3,
    kRestoreColOwner = 4,
    kRestoreColumnCount = 5,
};

enum RestoreRowKind : int
{
    kRestoreKindRoot = 0,
    kRestoreKindFolder = 1,
    kRestoreKindFile = 2,
};

// The data of one row of the restore list.
struct RestoreRow
{
    QString path;
    int kind = kRestoreKindFile;
    int state = -1;        // AccessState of the current user; -1 unknown
    QByteArray descriptor; // the saved or default descriptor; empty: nothing to restore
    std::array<QString, kRestoreColumnCount> texts;
    bool checked = false; // defaults mode only

    const QString& owner() const { return texts[kRestoreColOwner]; }
};

// Rows for the items of a backup file: kind from the disk as it is now, access state from the
// saved descriptor, owner as saved.
QList<RestoreRow> MakeBackupRows(const BackupContents& contents);
// Rows for the default locations, unchecked.
QList<RestoreRow> MakeDefaultRows(const QList<DefaultLocationRow>& locations);

} // namespace zal
