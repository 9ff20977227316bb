/*
 * Draws the main report list, with every cell painted by RowDelegate from the MainListModel row
 * rather than from the model's data roles. The view keeps the hot row: mouse moves and leaving set
 * it, and each change repaints the viewport, which the delegate then reads through HotRow().
 * Images come from SetImages, and any pointer left null just skips that icon. When the browse list
 * is empty, paintEvent draws a centred note instead of the tree.
 */
#include "zal/app/zal_list_ctrl.h"

#include "zal/app/main_list_model.h"
#include "zal/app/system_icon_table.h"
#include "zal/ui/list_setup.h"
#include "zal/ui/png_image.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace zal {
namespace {

constexpr QColor kMissingRow(255, 243, 197);

class RowDelegate : public ui::CFixedRowDelegate
{
public:
    RowDelegate(CZALListCtrl* list)
        : CFixedRowDelegate(CZALListCtrl::kRowHeight, list), m_list(list)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const MainListModel* model = m_list->ListModel();
        // Rows beyond the model's count, or a view with no MainListModel, get nothing painted.
        if (!model || index.row() >= model->rowCount())
            return;
        const ObjectRow& row = model->Row(index.row());
        const QRect cell = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        // The fill leaves the cell's top pixel out: a 25-pixel cell gets 24 yellow pixels.
        if (row.missing())
            painter->fillRect(cell.adjusted(0, 1, 0, 0), kMissingRow);
        // The selection is one shape across the whole row, each cell drawing its part of it.
        const QRect whole(0, cell.top(), m_list->viewport()->width(), cell.height());
        // Clipping to this cell lets each column paint only its own slice of the whole-row shape.
        painter->setClipRect(cell);
        // Selection takes precedence over hot, so a selected row under the mouse keeps the
        // selected look.
        if (selected)
            ui::DrawListSelection(*painter, whole, m_list);
        else if (index.row() == m_list->HotRow())
            ui::DrawListSelection(*painter, whole, m_list, true);

        const ui::ListColors colors = ui::GetListColors(m_list);
        QRect text = cell.adjusted(6, 0, -6, 0);
        const ListImages& images = m_list->Images();
        // The icon is centred vertically: (25 - 16) / 2 = 4, so it sits 4 pixels below the cell
        // top.
        const int iconTop = cell.top() + (cell.height() - 16) / 2;
        if (index.column() == kColName) {
            if (images.icons)
                images.icons->icon(row.icon).paint(painter, cell.left() + 4, iconTop, 16, 16);
            // The name text begins at cell.left + 22, which is the 6-pixel padding plus the
            // 16-pixel icon.
            text.setLeft(text.left() + 16);
        } else if (index.column() == kColAccess && images.accessStateIcons) {
            const int state = row.item.accessState;
            // Only states 0 to 2 index the three-image array; any other value draws no icon, yet
            // the text still starts after the icon's place.
            if (state >= 0 && state < 3)
                ui::BlendImage16(*painter, (*images.accessStateIcons)[state], cell.left() + 4,
                                 iconTop);
            // The text starts 25 pixels in, past the icon drawn at 4 to 20.
            text.setLeft(cell.left() + CZALListCtrl::kRowHeight);
        } else if (index.column() == kColOwner && images.ownerIcon) {
            ui::BlendImage16(*painter, *images.ownerIcon, cell.left() + 4, iconTop);
            text.setLeft(cell.left() + CZALListCtrl::kRowHeight);
        }
        painter->setPen(selected ? colors.selectedText : colors.text);
        // Texts are indexed by column number and elided to the room left after any icon.
        const QString shown =
            option.fontMetrics.elidedText(row.texts[index.column()], Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        // Undoes the clip and pen so the next cell starts clean.
        painter->restore();
    }

private:
    CZALListCtrl* m_list;
};

} // namespace

CZALListCtrl::CZALListCtrl(QWidget* parent) : QTreeView(parent)
{
    setItemDelegate(new RowDelegate(this));
    ui::SetupCustomDrawList(this, kRowHeight, ui::kListExplorerLook | ui::kListHeaderDragDrop);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    // The row focus frame the view draws for whole rows is a pale fill in most styles, which
    // makes the focus row look selected; rows show only selection and hot backgrounds.
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without tracking, move events come only while a button is held, and the hot row would not
    // follow the mouse.
    setMouseTracking(true);
    header()->setSectionsMovable(true);
    header()->setStretchLastSection(false);
    header()->setSortIndicatorShown(false);
    header()->setSectionsClickable(true);
}

MainListModel* CZALListCtrl::ListModel() const
{
    // Null when no model is set or it is another type; both the delegate and paintEvent check for
    // this.
    return qobject_cast<MainListModel*>(model());
}

void CZALListCtrl::paintEvent(QPaintEvent* event)
{
    const MainListModel* m = ListModel();
    // Only the browse list shows the note; other empty lists paint normally, with their header.
    if (m && m->rowCount() == 0 && m->ListType() == kListBrowse) {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), ui::GetListColors(this).background);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        const QRect area = viewport()->rect().adjusted(0, 50, 0, 0);
        const QString text = QStringLiteral("This folder is empty.");
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
        return;
    }
    QTreeView::paintEvent(event);
}

void CZALListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // -1 matches no row, so no row is drawn hot over empty space.
    SetHotRow(index.isValid() ? index.row() : -1);
    QTreeView::mouseMoveEvent(event);
}

void CZALListCtrl::leaveEvent(QEvent* event)
{
    SetHotRow(-1);
    QTreeView::leaveEvent(event);
}

void CZALListCtrl::SetHotRow(int row)
{
    // Unchanged rows cause no repaint; a change updates the whole viewport because both the old
    // and the new row must be redrawn.
    if (row == m_hotRow)
        return;
    m_hotRow = row;
    viewport()->update();
}

} // namespace zal
