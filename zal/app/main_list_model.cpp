/*
 * Holds the rows of one main list as a flat table model, with a generation counter that every
 * insert, removal, clear and sort bumps. Refresh results carry the generation their rows were
 * copied under, and UpdateRow accepts them only while it still matches. Sorting reorders rows
 * through a stable index permutation and moves persistent indexes along, so the selection follows
 * its items.
 */
#include "zal/app/main_list_model.h"

#include "zal/res/string_table.h"

#include <algorithm>

namespace zal {

MainListModel::MainListModel(int listType, QObject* parent)
    : QAbstractTableModel(parent), m_listType(listType)
{}

int MainListModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MainListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant MainListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ObjectRow& row = m_rows.at(index.row());
    // texts holds one string per column. Only display text is offered, plus the full path as a
    // tooltip on the name column.
    if (role == Qt::DisplayRole)
        return row.texts[index.column()];
    if (role == Qt::ToolTipRole && index.column() == kColName)
        return row.item.path;
    return {};
}

QVariant MainListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Titles 0-4 are shared; the last is "Folder" (field 6) or "File system" (field 5).
    int field = section;
    if (section == kColLast)
        field = m_listType == kListBrowse ? 5 : 6;
    return LoadResStringField(StringId::ObjectListColumns, field);
}

void MainListModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_ascending = order == Qt::AscendingOrder;
    SortStored();
}

void MainListModel::InsertRows(int position, const QList<ObjectRow>& rows)
{
    if (rows.isEmpty())
        return;
    // Example: position 50 on a 10-row model inserts at 10.
    position = std::clamp(position, 0, int(m_rows.size()));
    beginInsertRows(QModelIndex(), position, position + int(rows.size()) - 1);
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_rows.insert(position + i, rows.at(i));
    Touch();
    endInsertRows();
}

bool MainListModel::UpdateRow(quint64 generation, int row, const ObjectRow& data)
{
    // UpdateRow itself does not bump the generation, so several refreshes of the same row set,
    // RefreshRow included, do not cancel each other.
    if (generation != m_generation || row < 0 || row >= m_rows.size() ||
        m_rows.at(row).item.path != data.item.path)
        return false;
    m_rows[row] = data;
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
    return true;
}

void MainListModel::RemoveRowsAt(QList<int> rows)
{
    // Sorted descending and deduplicated, so each removal leaves the remaining lower row numbers
    // valid. Example: {2, 5, 2} removes row 5, then row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows) {
        if (r < 0 || r >= m_rows.size())
            continue;
        beginRemoveRows(QModelIndex(), r, r);
        m_rows.removeAt(r);
        endRemoveRows();
    }
    // The generation is bumped even when no row was removed.
    Touch();
}

void MainListModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    Touch();
    endResetModel();
}

void MainListModel::SortByHeader(int column)
{
    m_ascending = column == m_sortColumn ? !m_ascending : true;
    m_sortColumn = column;
    SortStored();
}

void MainListModel::SortStored()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].item.index = i;
    QList<int> order(m_rows.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    const int column = m_sortColumn;
    const bool ascending = m_ascending;
    // Sorting a permutation instead of the rows gives the old-to-new mapping the persistent
    // indexes need. stable_sort keeps rows that compare equal in their current order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return CompareRows(m_rows.at(a), m_rows.at(b), column, ascending) < 0;
    });
    QList<ObjectRow> sorted;
    sorted.reserve(m_rows.size());
    QList<int> newRowOf(m_rows.size());
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(std::move(m_rows[order.at(i)]));
        // Example: order {2, 0, 1} puts old row 2 first, so newRowOf becomes {1, 2, 0}.
        newRowOf[order.at(i)] = i;
    }
    m_rows = std::move(sorted);
    // Keep selections and the current row on their items.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& i : before)
        after.append(index(newRowOf.value(i.row()), i.column()));
    changePersistentIndexList(before, after);
    // Refresh results taken before the sort are dropped from now on.
    Touch();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace zal
