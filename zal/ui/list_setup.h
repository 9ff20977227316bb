#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QHeaderView;
class QPainter;

namespace zal::ui {

// Extras of the shared list set-up.
enum ListSetupFlag : unsigned
{
    kListExplorerLook = 0x1,   // bookmark list and main lists: the explorer selection look
    kListSubItemImages = 0x2,  // ACE list
    kListHeaderDragDrop = 0x4, // columns can be reordered by dragging their headers
};

// Delegate that gives every row the list's fixed height; lists paint their rows in paint().
class CFixedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CFixedRowDelegate(int rowHeight, QObject* parent = nullptr);
    int RowHeight() const { return rowHeight_; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override; // no info tips

private:
    int rowHeight_;
};

// The set-up the four custom-drawn lists share: fixed rows of `rowHeight` pixels (a
// CFixedRowDelegate unless the list already has one), full-row selection, no info tips,
// repainting on scrolling; `flags` adds the extras above.
void SetupCustomDrawList(QAbstractItemView* view, int rowHeight, unsigned flags = 0);

// Widens every shown column that is too narrow for its caption. Column widths in pixels suit
// the font they were chosen for; with a wider font a cut caption would hide what the column
// holds. Columns of width 0 (kept hidden) stay so. The width added is taken back from donor (a
// column whose texts are cut anyway, such as a path), down to its own caption's width, so the
// list needs no more room than before.
void FitColumnsToCaptions(QHeaderView* header, int donor = -1);

// Colours of list rows in the current look.
struct ListColors
{
    QColor background;
    QColor text;
    QColor selectedText;
    QColor selectedBackground; // classic look; the themed selection is drawn by DrawListSelection
};
ListColors GetListColors(const QWidget* view);

// Background of a selected (or, with `hot`, a hovered) row: the explorer look with visual
// styles, a highlight fill without.
void DrawListSelection(QPainter& painter, const QRect& row, const QWidget* view, bool hot = false);

} // namespace zal::ui
