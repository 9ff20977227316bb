/*
 * Builds the display rows of the main lists from paths. MakeRow fills the parts fixed for a path
 * (name, kind, icon, date and last column), then calls RefreshRowData for type, access and owner,
 * which RefreshAllRows and RefreshRow also call later. CompareRows orders rows for the model's
 * sort. A negative kind marks an item found missing, and the icon and refresh code use its
 * absolute value.
 */
#include "zal/app/object_item.h"

#include "zal/app/system_icon_table.h"
#include "zal/platform/paths.h"
#include "zal/platform/volumes.h"
#include "zal/security/access_state.h"
#include "zal/security/effective_access.h"
#include "zal/security/word_lists.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStorageInfo>
#include <algorithm>

namespace zal {
namespace {

QString FileNameOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A path with no slash, or one that ends in a slash such as a root, is returned whole.
    if (slash < 0 || slash == path.size() - 1)
        return path;
    return path.mid(slash + 1);
}

QString TypeName(const QString& path, int kind)
{
    static const QMimeDatabase db; // thread-safe for look-ups
    if (kind == kKindRoot)
        return QStringLiteral("Volume");
    if (kind == kKindFolder)
        return db.mimeTypeForName(QStringLiteral("inode/directory")).comment();
    // MatchExtension judges by the file name only, without reading the file.
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.isValid() ? type.comment() : QString();
}

} // namespace

QString RootDisplayName(const QString& mountPoint)
{
    const QString label = QStorageInfo(mountPoint).name();
    if (label.isEmpty())
        return mountPoint;
    // Example: the label Data on /mnt/d gives Data (/mnt/d).
    return label + QStringLiteral(" (") + mountPoint + QLatin1Char(')');
}

QString CreationDateText(const QString& path)
{
    const QFileInfo info(path);
    QDateTime time = info.birthTime();
    // Falls back to the modification time when no birth time is available.
    if (!time.isValid())
        time = info.lastModified();
    if (!time.isValid())
        return QString();
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString FileSystemForPath(const QString& path, const QList<Volume>& volumes)
{
    // The volume with the longest mount point that contains the path supplies the file system; if
    // none does, the result is an empty string.
    const qsizetype holder = paths::longestMountPointHolding(
        volumes, path, [](const Volume& v) -> const QString& { return v.mountPoint; });
    return holder < 0 ? QString() : volumes[holder].fileSystem;
}

int GetItemIconIndex(const QString& path, int kind, const RowContext& context)
{
    if (!context.icons)
        return 0;
    // A missing item, with its negative kind, still gets its kind's icon.
    switch (kind < 0 ? -kind : kind) {
    case kKindRoot:
        return context.rootIcon;
    case kKindFolder:
        return context.icons->folderIndex();
    default: {
        const QString name = FileNameOf(path);
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        // The key is the upper-cased extension with its dot, such as .TXT. A name without a dot
        // gets icon 0, even when a parent folder's name has one.
        const QString key = dot < 0 ? path.toUpper() : path.mid(dot).toUpper();
        return name.contains(QLatin1Char('.')) ? context.icons->extensionIndex(key) : 0;
    }
    }
}

ObjectRow MakeRow(const QString& path, int position, const RowContext& context)
{
    ObjectRow row;
    row.item.path = path;
    row.item.index = position;
    // The volumes of the context answer "is a root" without reading the mount table per item.
    const bool root = std::any_of(context.volumes.begin(), context.volumes.end(),
                                  [&](const Volume& v) { return v.mountPoint == path; });
    if (root) {
        row.item.kind = kKindRoot;
        row.texts[kColName] = RootDisplayName(path);
    } else {
        row.item.kind = QFileInfo(path).isDir() ? kKindFolder : kKindFile;
        row.texts[kColName] = FileNameOf(path);
    }
    row.icon = GetItemIconIndex(path, row.item.kind, context);
    row.texts[kColDate] = CreationDateText(path);
    // MakeRow never checks that the path exists; only refreshes do.
    RefreshRowData(&row, false, context);
    if (context.listType == kListEdit)
        row.texts[kColLast] = paths::parentFolder(path);
    else if (context.listType == kListBrowse)
        row.texts[kColLast] = FileSystemForPath(path, context.volumes);
    return row;
}

void RefreshRowData(ObjectRow* row, bool checkExists, const RowContext&)
{
    const QString& path = row->item.path;
    // Owner and access state from one read of the descriptor.
    const OwnerAndAccess security = GetOwnerAndAccessState(path);
    const AccessState state = security.accessState;
    row->item.accessState = int(state);
    const int kind = row->item.kind < 0 ? -row->item.kind : row->item.kind;
    if (checkExists && !QFileInfo::exists(path)) {
        row->texts[kColAccess] = QStringLiteral("???");
        row->texts[kColOwner] = QStringLiteral("???");
        row->item.kind = -kind;
        return;
    }
    row->texts[kColType] = TypeName(path, kind);
    row->texts[kColAccess] = AccessStateText(state);
    row->texts[kColOwner] = security.ownerName;
    // Restores a positive kind, so an item that reappears loses its missing mark.
    row->item.kind = kind;
}

int CompareRows(const ObjectRow& a, const ObjectRow& b, int column, bool ascending, int columnCount)
{
    int result = 0;
    // For columns before the last two, rows of different kinds are ordered by kind value first.
    // Otherwise, or when the kinds are equal, the column texts compare locale-aware. A column out
    // of range compares equal, and descending order negates the whole result, kind order included.
    if (column < columnCount - 2 && a.item.kind != b.item.kind)
        result = a.item.kind - b.item.kind;
    else if (column >= 0 && column < kColumnCount)
        result = QString::localeAwareCompare(a.texts[column], b.texts[column]);
    return ascending ? result : -result;
}

} // namespace zal
