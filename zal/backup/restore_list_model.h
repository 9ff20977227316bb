#pragma once

#include "zal/backup/restore_rows.h"

#include <QAbstractTableModel>
#include <QFileIconProvider>
#include <QImage>
#include <array>

namespace zal {

// The rows of the restore list; changed only on the user-interface thread. In defaults mode the
// first column carries a check box.
class RestoreListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RestoreListModel(RestoreMode mode, QObject* parent = nullptr);

    RestoreMode Mode() const { return m_mode; }
    bool HasCheckBoxes() const { return m_mode == RestoreMode::Defaults; }

    void SetRows(QList<RestoreRow> rows);
    void Clear() { SetRows({}); }
    const QList<RestoreRow>& Rows() const { return m_rows; }
    const RestoreRow& Row(int row) const { return m_rows.at(row); }
    void SetText(int row, int column, const QString& text);
    void SetChecked(int row, bool checked);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Column titles and widths of a mode.
    static QStringList ColumnTitles(RestoreMode mode);
    static std::array<int, kRestoreColumnCount> ColumnWidths(RestoreMode mode);

private:
    QIcon RowIcon(const RestoreRow& row) const;

    RestoreMode m_mode;
    QList<RestoreRow> m_rows;
    QFileIconProvider m_iconProvider;
    std::array<QImage, 3> m_accessIcons; // Allowed, Read Only, Denied
    QImage m_ownerIcon;
};

} // namespace zal
