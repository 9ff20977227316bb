/*
 * Turns backup items and default-location records into RestoreRow values for the restore list
 * model. Each row gets its path, kind, access state, descriptor and column texts. Backup rows work
 * out their kind from the disk as it is now and their access state from the saved descriptor.
 * Default rows copy the values their location record already holds.
 */
#include "zal/backup/restore_rows.h"

#include "zal/platform/volumes.h"
#include "zal/res/string_table.h"
#include "zal/security/effective_access.h"

#include <QDir>
#include <QFileInfo>

namespace zal {

QList<RestoreRow> MakeBackupRows(const BackupContents& contents)
{
    QList<RestoreRow> rows;
    rows.reserve(contents.items.size());
    for (const BackupItem& item : contents.items) {
        RestoreRow row;
        row.path = item.path;
        const QFileInfo info(item.path);
        // The mount-point test comes first, so a volume root, which is also a directory, gets the
        // root kind. Relative paths fall through to the file kind without touching the disk.
        if (QDir::isAbsolutePath(item.path) && volumes::isMountPoint(item.path))
            row.kind = kRestoreKindRoot;
        else if (QDir::isAbsolutePath(item.path) && info.isDir())
            row.kind = kRestoreKindFolder;
        else
            row.kind = kRestoreKindFile;
        const std::optional<AccessState> state = GetDescriptorAccessState(item.descriptor);
        // -1 marks a descriptor whose access state can't be worked out; the model then shows no
        // access image, and the access text stays empty.
        row.state = state ? int(*state) : -1;
        row.descriptor = item.descriptor;
        // fileName() is empty for a path such as a volume root or one ending in a slash; the full
        // path is shown instead.
        row.texts[kRestoreColName] = info.fileName().isEmpty() ? item.path : info.fileName();
        row.texts[kRestoreColPath] = item.path;
        row.texts[kRestoreColAccess] =
            state ? LoadResStringField(StringId::AccessStateWords, int(*state)) : QString();
        // The status column is left empty in backup rows.
        row.texts[kRestoreColOwner] = item.owner;
        rows.append(std::move(row));
    }
    return rows;
}

QList<RestoreRow> MakeDefaultRows(const QList<DefaultLocationRow>& locations)
{
    QList<RestoreRow> rows;
    rows.reserve(locations.size());
    for (const DefaultLocationRow& location : locations) {
        RestoreRow row;
        row.path = location.path;
        row.kind =
            location.kind == DefaultLocationKind::Root ? kRestoreKindRoot : kRestoreKindFolder;
        // Any kind other than Root becomes a folder row; checked keeps its default of false.
        row.state = int(location.accessState);
        row.descriptor = location.descriptor;
        row.texts[kRestoreColName] = location.classText;
        row.texts[kRestoreColPath] = location.path;
        row.texts[kRestoreColStatusOrFs] = location.fileSystem;
        row.texts[kRestoreColAccess] = location.accessStateText;
        row.texts[kRestoreColOwner] = location.owner;
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace zal
