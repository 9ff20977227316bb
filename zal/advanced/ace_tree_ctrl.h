#pragma once

#include "zal/security/ace_record.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <optional>

class QTimer;

namespace zal {

// The entry list of the advanced dialog: one collapsed parent row per entry that expands into one
// child row per access right with an Allow and a Deny mark. The cell texts are the model: column
// 0 "+" / "-" marks a parent row (collapsed / expanded), column 5 names where an inherited entry
// comes from (also on its child rows), "*" in column 3 or 4 is a mark. Each parent row keeps a
// copy of its entry; the marks and that copy's masks are converted into each other.
class CACETreeCtrl : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;
    enum Column
    {
        kColExpand = 0,
        kColType = 1,
        kColName = 2,
        kColAllow = 3,
        kColDeny = 4,
        kColInherited = 5,
        kColApplyTo = 6,
    };
    static constexpr int kArrowHotWidth = 20; // clickable end of the scope cell

    explicit CACETreeCtrl(QWidget* parent = nullptr);
    ~CACETreeCtrl() override;

    // Called once: the object's path, whether it is a file (no "Apply to" column, thirteen
    // rights) and whether the marks are read-only.
    void SetObject(const QString& path, bool isFile, bool readOnly);
    QString ObjectPath() const { return m_path; }
    bool IsFile() const { return m_isFile; }
    bool IsReadOnly() const { return m_readOnly; }

    void InsertEntry(const AceRecord& record, int row);
    void ToggleExpand(int row);
    void CollectChecks(int row);
    void ShowChecks(int row);
    void DeleteEntry(int row);
    void DeleteAllEntries();

    // A left click on the mark in column 3 or 4 of a child row, by the four toggle rules.
    // False when nothing changed (read-only, inherited entry, not a mark cell).
    bool ToggleMark(int row, int column);

    // Row model.
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);
    bool IsParentRow(int row) const;
    bool IsExpanded(int row) const;
    bool IsInheritedRow(int row) const;
    int ParentOf(int row) const; // the row itself for a parent row; -1 outside
    int ChildCount() const;      // 14 for a folder, 13 for a file
    // The entry copy of a parent row (nothing for child rows).
    std::optional<AceRecord> EntryAt(int row) const;
    void SetEntry(int row, const AceRecord& record);
    // Parent rows in row order, selected or all.
    QList<int> ParentRows(bool selectedOnly) const;
    QList<int> SelectedRowList() const;

    // Busy state while the dialog writes: rows not painted, six dots cycle every 500 ms.
    void SetBusy(bool busy);
    bool IsBusy() const { return m_busy; }
    int BusyFrame() const { return m_busyFrame; }
    void AdvanceBusyFrame();

    // Text drawn centred while the list has no rows.
    void SetEmptyText(const QString& text);
    QString EmptyText() const { return m_emptyText; }

signals:
    // The scope arrow (popup 3) or a right click (popup 4) asks for a popup of menu 158.
    void popupRequested(int popupPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void FitTextColumns();
    friend class CAceRowDelegate;
    void NotifyMarksChanged();
    void PaintSpecialState(QPainter& painter);
    bool IsMarked(int row, int column) const;
    void SetMark(int row, int column, bool marked);

    QString m_path;
    bool m_isFile = false;
    bool m_readOnly = false;
    bool m_busy = false;
    int m_busyFrame = 0;
    QTimer* m_busyTimer = nullptr;
    QString m_emptyText;
    QStringList m_rightNames;
    QImage m_dot;   // PNG 176
    QImage m_arrow; // PNG 177
    QImage m_check; // PNG 178
    QImage m_user;  // PNG 175
};

} // namespace zal
