#pragma once

#include "zal/app/object_item.h"

#include <QAbstractTableModel>
#include <QList>

namespace zal {

// The rows of one main list. Lives on the user-interface thread and is changed only there:
// workers compute rows from copied paths and hand them over by queued calls. Every change of the
// row set bumps generation(), so results computed for an older row set are recognised and dropped.
class MainListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit MainListModel(int listType, QObject* parent = nullptr);

    int ListType() const { return m_listType; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const ObjectRow& Row(int row) const { return m_rows.at(row); }
    const QList<ObjectRow>& Rows() const { return m_rows; }
    quint64 generation() const { return m_generation; }

    // Inserts rows at a position (clamped to the end).
    void InsertRows(int position, const QList<ObjectRow>& rows);
    // Replaces the row at `row` when the row set is still that of `generation` and the row still
    // holds `path`; false otherwise.
    bool UpdateRow(quint64 generation, int row, const ObjectRow& data);
    void RemoveRowsAt(QList<int> rows);
    void Clear();

    // Header-click sort: the same column again flips the direction, another one sorts ascending.
    void SortByHeader(int column);
    // Sort with the stored column and direction (after a folder listing).
    void SortStored();
    int SortColumn() const { return m_sortColumn; }
    bool Ascending() const { return m_ascending; }

private:
    void Touch() { ++m_generation; }

    int m_listType;
    QList<ObjectRow> m_rows;
    quint64 m_generation = 0;
    int m_sortColumn = 0;
    bool m_ascending = true;
};

} // namespace zal
