/*
 * A tree widget that shows one custom-drawn row per bookmark. AddBookmark stores the name, the
 * mode under kModeRole, and the paths twice: once with separators widened for display, once as
 * stored. Columns 1 and 2 are sized to zero width, and drawRow paints the image, the name and the
 * grey paths line itself at NameRect and PathsRect. The edit delegate uses NameRect to place the
 * name editor. Selection changes, item edits and removals all post kMsgBookmarkItemChanged to the
 * notify target, which starts as the parent widget.
 */
#include "zal/bookmarks/bookmark_list.h"

#include "zal/ui/list_setup.h"
#include "zal/ui/png_image.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/sys_colors.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>

namespace zal::bookmarks {
namespace {

// Only kColName is visible; the other two hold hidden text read back by DisplayPaths and
// StoredPaths.
constexpr int kColName = 0;
constexpr int kColDisplayPaths = 1;
constexpr int kColStoredPaths = 2;

// Rows of fixed height whose name is edited in a line at the name's place, not over the row.
class BookmarkRowDelegate : public ui::CFixedRowDelegate
{
public:
    using CFixedRowDelegate::CFixedRowDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = CFixedRowDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("nameEditor"));
            line->setFrame(true); // over the selection, a frame shows where the name is edited
        }
        return editor;
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override
    {
        // Just taller than the text, so that the paths line below stays readable.
        const QRect name = CBookmarkList::NameRect(option.rect);
        // Four pixels over the font height leave room for the frame; in a 50-pixel row the name
        // box starts 5 pixels down and the paths line starts 15 pixels below it, so a taller
        // editor would reach over the paths.
        const int height = editor->fontMetrics().height() + 4;
        // Offset 3 pixels left and 2 up from the drawn name, so the framed editor's text lands
        // near where the name is painted.
        editor->setGeometry(name.left() - 3, name.top() - 2, name.width(), height);
    }
};

QString ElidedLine(const QFontMetrics& metrics, const QString& text, int width)
{
    // Drawn on one line: line breaks would not show anyway.
    QString line = text;
    // CR and LF each become a space, so a CRLF pair turns into two spaces.
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    return metrics.elidedText(line, Qt::ElideRight, width);
}

} // namespace

CBookmarkList::CBookmarkList(QWidget* parent)
    : QTreeWidget(parent), m_notifyTarget(parent), m_image(ui::LoadPngImage(kPngBookmark))
{
    // The delegate gets kRowHeight and is owned by the list through its Qt parent.
    setItemDelegate(new BookmarkRowDelegate(kRowHeight, this));
    setColumnCount(3);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A click on an already selected row or the platform edit key opens the name editor; a
    // double-click does not.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setStretchLastSection(false);
    // A minimum section size of 0 is what lets columns 1 and 2 be collapsed to zero width below.
    header()->setMinimumSectionSize(0);
    header()->resizeSection(kColName, 300);
    header()->resizeSection(kColDisplayPaths, 0);
    header()->resizeSection(kColStoredPaths, 0);
    ui::SetupCustomDrawList(this, kRowHeight, ui::kListExplorerLook);
    // Both selection and item changes notify, so the dialog can re-check whether Remove should be
    // enabled.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CBookmarkList::PostItemChanged);
    connect(this, &QTreeWidget::itemChanged, this, &CBookmarkList::PostItemChanged);
}

void CBookmarkList::AddBookmark(int mode, const QString& name, const QString& paths)
{
    auto* item = new QTreeWidgetItem;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setText(kColName, name);
    item->setData(kColName, kModeRole, mode);
    QString display = paths;
    // Each '|' becomes two spaces: "a|b|" is shown as "a  b  ", while column 2 keeps "a|b|" for
    // saving.
    display.replace(QStringLiteral("|"), QStringLiteral("  "));
    item->setText(kColDisplayPaths, display);
    item->setText(kColStoredPaths, paths);
    addTopLevelItem(item);
}

// row must lie in 0..topLevelItemCount()-1, as for Name, StoredPaths and DisplayPaths below.
int CBookmarkList::Mode(int row) const
{
    return topLevelItem(row)->data(kColName, kModeRole).toInt();
}

QString CBookmarkList::Name(int row) const
{
    return topLevelItem(row)->text(kColName);
}

QString CBookmarkList::StoredPaths(int row) const
{
    return topLevelItem(row)->text(kColStoredPaths);
}

QString CBookmarkList::DisplayPaths(int row) const
{
    return topLevelItem(row)->text(kColDisplayPaths);
}

void CBookmarkList::RemoveSelectedRows()
{
    // Walking from the last row down keeps the indices still to visit valid after a row is taken
    // out; each taken item is deleted here.
    for (int row = topLevelItemCount() - 1; row >= 0; --row)
        if (topLevelItem(row)->isSelected())
            delete takeTopLevelItem(row);
    // Posted even when nothing was selected, so the target re-checks the selection.
    PostItemChanged();
}

void CBookmarkList::CommitEdit()
{
    // With no open editor there is nothing to commit; the dialog calls this before saving so a
    // name being typed is kept.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        // NoHint closes the editor without moving on to another item or reverting the data.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QRect CBookmarkList::NameRect(const QRect& row)
{
    // For a 50-pixel row starting at top 0 and left L, the name box spans (L+30, 5) to (right,
    // 29); the 30 pixels on the left hold the image drawn at L+5.
    return QRect(QPoint(row.left() + 30, row.top() + 5),
                 QPoint(row.right(), row.top() + row.height() / 2 + 4));
}

QRect CBookmarkList::PathsRect(const QRect& row)
{
    // The same box moved down by height/2 - 10 (15 for a 50-pixel row, so 20..44) and 10 pixels
    // narrower on the right.
    return NameRect(row).translated(0, row.height() / 2 - 10).adjusted(0, 0, -10, 0);
}

void CBookmarkList::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so it ends before the base class paints the viewport; the fill
        // gives the list colour behind and below the rows.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), ui::GetListColors(this).background);
    }
    QTreeWidget::paintEvent(event);
}

void CBookmarkList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    // The row as wide as its columns, wherever the view is scrolled to.
    const QRect row(-header()->offset(), option.rect.top(), header()->length(),
                    option.rect.height());
    const bool selected = selectionModel()->isSelected(index);
    const ui::ListColors colors = ui::GetListColors(this);
    painter->save();
    if (selected)
        ui::DrawListSelection(*painter, row, this);
    // The image sits 5 pixels in and 10 down, inside the 30-pixel indent before the text.
    ui::BlendImage16(*painter, m_image, row.left() + 5, row.top() + 10);

    painter->setFont(font());
    const QFontMetrics metrics(font());
    // Read through siblings so the name and paths come from their own columns whatever column
    // index refers to.
    const QString name = index.siblingAtColumn(kColName).data().toString();
    const QString paths = index.siblingAtColumn(kColDisplayPaths).data().toString();
    const QRect nameRect = NameRect(row);
    const QRect pathsRect = PathsRect(row);
    painter->setPen(selected ? colors.selectedText : colors.text);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      ElidedLine(metrics, name, nameRect.width()));
    // The paths line keeps the system grey text colour even on a selected row.
    painter->setPen(ui::GetSysColor(ui::SysColor::GrayText, this));
    painter->drawText(pathsRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      ElidedLine(metrics, paths, pathsRect.width()));
    painter->restore();
}

void CBookmarkList::PostItemChanged()
{
    // With no target the change is dropped; posting delivers it only after the current change has
    // finished.
    if (m_notifyTarget)
        QCoreApplication::postEvent(m_notifyTarget,
                                    new ui::PrivateMessageEvent(ui::kMsgBookmarkItemChanged));
}

} // namespace zal::bookmarks
