#pragma once

#include "zal/platform/volumes.h"

#include <QList>
#include <QString>
#include <array>

namespace zal {

class SystemIconTable;

// Kind of a row's item; the negative of a kind marks an item whose path has gone.
enum ItemKind : int
{
    kKindRoot = 0,
    kKindFolder = 1,
    kKindFile = 2,
};

// The record behind every row of the main lists.
struct ObjectItem
{
    QString path;
    int index = 0; // position when added; renumbered before every sort
    int kind = kKindFile;
    int accessState = 0; // AccessState: 0 Allowed, 1 Read Only, 2 Denied
};

// List types: which columns a list shows.
enum ListType : int
{
    kListOther = 0,
    kListEdit = 1,
    kListBrowse = 2,
};

// Sub-items of a row: name, type, date created, access state, owner, and the folder (edit list)
// or the file system (browse list).
constexpr int kColumnCount = 6;
enum Column : int
{
    kColName = 0,
    kColType = 1,
    kColDate = 2,
    kColAccess = 3,
    kColOwner = 4,
    kColLast = 5,
};

// A row as the lists hold it: the record, the texts of its cells and its icon.
struct ObjectRow
{
    ObjectItem item;
    std::array<QString, kColumnCount> texts;
    int icon = 0;

    bool missing() const { return item.kind < 0; }
};

// What computing a row needs besides the path. Copied for a worker before it starts; the icon
// table must have its extension cache filled, after which it is only read.
struct RowContext
{
    int listType = kListEdit;
    const SystemIconTable* icons = nullptr;
    QList<Volume> volumes;
    int rootIcon = 0; // icon of volume roots
};

// Builds the row for a path: name, kind, icon, type, date, access state of the current user,
// owner, and the last column. Safe on worker threads (reads only).
ObjectRow MakeRow(const QString& path, int position, const RowContext& context);

// Recomputes access state, type and owner of a row; with checkExists a vanished path shows "???"
// in access and owner and its kind turns negative, an existing one turns positive again.
void RefreshRowData(ObjectRow* row, bool checkExists, const RowContext& context);

// Icon of an item: roots the volume icon, folders the folder icon, files their extension's
// (a name without extension looks up its whole upper-cased path, which no key matches: icon 0).
int GetItemIconIndex(const QString& path, int kind, const RowContext& context);

// The order of two rows for a sort by `column`: for the first (columnCount - 2) columns rows of
// different kinds group by kind (missing, roots, folders, files), otherwise the cell texts
// decide. Negated when descending.
int CompareRows(const ObjectRow& a, const ObjectRow& b, int column, bool ascending,
                int columnCount = kColumnCount);

// File-system name of the volume holding an absolute path, by the longest mount point that is a
// prefix of it; empty when none is.
QString FileSystemForPath(const QString& path, const QList<Volume>& volumes);

// The display name of a volume root: its label with the mount point, or the mount point.
QString RootDisplayName(const QString& mountPoint);

// "yyyy-MM-dd HH:mm" local creation time, the last write time when the file system keeps no
// creation time; empty when neither can be read.
QString CreationDateText(const QString& path);

} // namespace zal
