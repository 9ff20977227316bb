/*
 * Serves the restore rows to a Qt view as a five-column table. Display text comes from each row's
 * texts array, and icons are chosen by role and column: the row kind in the name column, the
 * access-state image in the access column and the owner image in the owner column. In defaults
 * mode the name column also carries a check box. SetRows replaces all rows under a model reset,
 * while SetText and SetChecked change one cell and emit dataChanged for just that cell and role.
 * Column titles are fields of one resource string per mode.
 */
#include "zal/backup/restore_list_model.h"

#include "zal/res/string_table.h"
#include "zal/ui/png_image.h"

#include <QFileInfo>

namespace zal {
namespace {

constexpr int kBackupColumns = 184;
constexpr int kDefaultsColumns = 203;

} // namespace

RestoreListModel::RestoreListModel(RestoreMode mode, QObject* parent)
    : QAbstractTableModel(parent), m_mode(mode)
{
    // data() indexes this array by row.state, so its order must follow the state values 0, 1 and
    // 2, whatever the image ids are.
    m_accessIcons = {ui::LoadPngImage(172), ui::LoadPngImage(174), ui::LoadPngImage(173)};
    m_ownerIcon = ui::LoadPngImage(175);
}

QStringList RestoreListModel::ColumnTitles(RestoreMode mode)
{
    // Built anew on each call; headerData calls this for every section it is asked about.
    const int id = mode == RestoreMode::Backup ? kBackupColumns : kDefaultsColumns;
    QStringList titles;
    for (int c = 0; c < kRestoreColumnCount; ++c)
        titles.append(LoadResStringField(id, c));
    return titles;
}

std::array<int, kRestoreColumnCount> RestoreListModel::ColumnWidths(RestoreMode mode)
{
    // Only the first two widths differ between the modes: backup mode gives the path column more
    // room than the name column.
    if (mode == RestoreMode::Backup)
        return {160, 360, 100, 160, 170};
    return {200, 250, 100, 160, 170};
}

void RestoreListModel::SetRows(QList<RestoreRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void RestoreListModel::SetText(int row, int column, const QString& text)
{
    // A row or column out of range is ignored without any signal.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= kRestoreColumnCount)
        return;
    m_rows[row].texts[column] = text;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void RestoreListModel::SetChecked(int row, bool checked)
{
    // In backup mode nothing is stored, so the checked flag stays false and data() never reports a
    // check state.
    if (!HasCheckBoxes() || row < 0 || row >= m_rows.size())
        return;
    m_rows[row].checked = checked;
    const QModelIndex cell = index(row, kRestoreColName);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

int RestoreListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RestoreListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kRestoreColumnCount;
}

QIcon RestoreListModel::RowIcon(const RestoreRow& row) const
{
    switch (row.kind) {
    case kRestoreKindRoot:
        return m_iconProvider.icon(QFileIconProvider::Drive);
    case kRestoreKindFolder:
        return m_iconProvider.icon(QFileIconProvider::Folder);
    default: {
        // A file deleted since the backup still gets the file icon.
        const QIcon icon = m_iconProvider.icon(QFileInfo(row.path));
        // When the lookup by path gives a null icon, the generic file icon is used instead.
        return icon.isNull() ? m_iconProvider.icon(QFileIconProvider::File) : icon;
    }
    }
}

QVariant RestoreListModel::data(const QModelIndex& index, int role) const
{
    // A row index past the end gives an empty QVariant, so a view that is still asking after a
    // reset gets nothing.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RestoreRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.texts[index.column()];
    case Qt::DecorationRole:
        if (index.column() == kRestoreColName)
            return RowIcon(row);
        // A state of -1 (unknown) or any value outside 0..2 shows no access image.
        if (index.column() == kRestoreColAccess && row.state >= 0 && row.state < 3)
            return m_accessIcons[row.state];
        // The owner image is shown only when the owner text is not empty.
        if (index.column() == kRestoreColOwner && !row.owner().isEmpty())
            return m_ownerIcon;
        return {};
    case Qt::CheckStateRole:
        if (HasCheckBoxes() && index.column() == kRestoreColName)
            return row.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool RestoreListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !HasCheckBoxes() || !index.isValid() ||
        index.column() != kRestoreColName)
        return false;
    // Qt passes the check state as an int: Qt::Checked (2) gives true, and Unchecked or
    // PartiallyChecked give false.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags RestoreListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the name column becomes checkable, and only in defaults mode, which matches the check
    // state that data() reports.
    if (HasCheckBoxes() && index.column() == kRestoreColName)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant RestoreListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return ColumnTitles(m_mode).value(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

} // namespace zal
