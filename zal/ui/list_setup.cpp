/*
 * The shared set-up of the custom-drawn lists. SetupCustomDrawList gives a view its fixed-height
 * delegate, row selection, hover tracking and repaint-on-scroll, per view type.
 * FitColumnsToCaptions widens headers for the current font. GetListColors and DrawListSelection
 * give row painting its colours and selection background, which depend on whether visual styles
 * are active.
 */
#include "zal/ui/list_setup.h"

#include "zal/ui/sys_colors.h"
#include "zal/ui/ui_environment.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace zal::ui {

CFixedRowDelegate::CFixedRowDelegate(int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight)
{}

QSize CFixedRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // Only the height is fixed; the width still comes from the base delegate.
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_};
}

bool CFixedRowDelegate::helpEvent(QHelpEvent*, QAbstractItemView*, const QStyleOptionViewItem&,
                                  const QModelIndex&)
{
    return true; // swallowed: lists show no info tips
}

void FitColumnsToCaptions(QHeaderView* header, int donor)
{
    int added = 0;
    for (int c = 0; c < header->count(); ++c) {
        const int width = header->sectionSize(c);
        // Only shown columns narrower than their caption's hint grow; zero-width columns stay
        // hidden.
        if (width > 0 && !header->isSectionHidden(c) && width < header->sectionSizeHint(c)) {
            header->resizeSection(c, header->sectionSizeHint(c));
            added += header->sectionSize(c) - width;
        }
    }
    if (donor >= 0 && donor < header->count() && added > 0) {
        const int width = header->sectionSize(donor);
        // The donor shrinks by what the others gained, but not below its hint, and a donor already
        // narrower than its hint is not widened. With 20 pixels added, a donor of 200 with hint 50
        // drops to 180; one of 40 with hint 50 stays 40.
        const int floor = std::min(width, header->sectionSizeHint(donor));
        header->resizeSection(donor, std::max(width - added, floor));
    }
}

void SetupCustomDrawList(QAbstractItemView* view, int rowHeight, unsigned flags)
{
    // An existing CFixedRowDelegate is kept along with its height. A new one is parented to the
    // view, which deletes it.
    if (!qobject_cast<CFixedRowDelegate*>(view->itemDelegate()))
        view->setItemDelegate(new CFixedRowDelegate(rowHeight, view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setMouseTracking(true); // hot rows
    view->viewport()->setAttribute(Qt::WA_Hover);

    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        tree->setUniformRowHeights(true);
        tree->setAllColumnsShowFocus(true);
        tree->header()->setSectionsMovable(flags & kListHeaderDragDrop);
    } else if (auto* table = qobject_cast<QTableView*>(view)) {
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Table rows take their height from the vertical header, not from the delegate.
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
        table->horizontalHeader()->setSectionsMovable(flags & kListHeaderDragDrop);
    } else if (auto* list = qobject_cast<QListView*>(view)) {
        list->setUniformItemSizes(true);
    }

    // Rows are painted whole: scrolling repaints the list rather than shifting stale pixels.
    auto repaint = [view] { view->viewport()->update(); };
    QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, view, repaint);
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, repaint);
}

ListColors GetListColors(const QWidget* view)
{
    ListColors colors;
    colors.background = GetSysColor(SysColor::Window, view);
    colors.text = GetSysColor(SysColor::WindowText, view);
    colors.selectedBackground = GetSysColor(SysColor::Highlight, view);
    // The explorer look keeps the normal text on its pale selection.
    colors.selectedText = ThemeActive() ? colors.text : GetSysColor(SysColor::HighlightText, view);
    return colors;
}

void DrawListSelection(QPainter& painter, const QRect& row, const QWidget* view, bool hot)
{
    if (!ThemeActive()) {
        // In the classic look hovered rows get no background, only selected ones the solid
        // highlight.
        if (!hot)
            painter.fillRect(row, GetSysColor(SysColor::Highlight, view));
        return;
    }
    QColor fill = GetSysColor(SysColor::Highlight, view);
    QColor edge = fill;
    fill.setAlpha(hot ? 22 : 55);
    edge.setAlpha(hot ? 70 : 140);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(edge);
    painter.setBrush(fill);
    // Inset by half a pixel so the 1-pixel pen falls on whole pixels inside the row.
    painter.drawRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.restore();
}

} // namespace zal::ui
