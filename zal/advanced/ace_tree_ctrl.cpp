/*
 * Shows a DACL as a table: each entry is a parent row that expands into one child row per access
 * right. A parent row holds "+" or "-" in its expand column and its AceRecord as that cell's
 * UserRole data. A child row holds "*" in its allow or deny cell when the right is marked.
 * Expanding inserts the children and shows the record's masks as marks. Collapsing first folds the
 * marks back into the record, then removes the children. CAceRowDelegate paints every cell from
 * that text. Clicks toggle marks under ToggleMark's rules, and any toggle posts
 * kMsgAceMarksChanged to the parent. A busy animation or an empty text replaces the table when
 * busy or when there are no rows.
 */
#include "zal/advanced/ace_tree_ctrl.h"

#include "zal/res/string_table.h"
#include "zal/security/access_rights.h"
#include "zal/security/apply_to.h"
#include "zal/ui/list_setup.h"
#include "zal/ui/png_image.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/sys_colors.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace zal {

namespace {

constexpr int kPngOwner = 175;
constexpr int kPngDot = 176;
constexpr int kPngArrow = 177;
constexpr int kPngCheck = 178;
constexpr int kBusyInterval = 500; // ms per lit dot
constexpr int kBusyDots = 6;
constexpr int kTextInset = 6;   // cell text inset on either side
constexpr int kArrowSpace = 22; // scope arrow at the right end of the "Apply to" cell
constexpr int kDimOpacity = 100;
constexpr const char* kMarked = "*";

// Default section widths indexed by column number. FitTextColumns also uses the inherited column's
// entry as a floor.
constexpr int kColumnWidths[] = {30, 60, 175, 50, 50, 120, 190};

QImage Bitmap(int id)
{
    QImage image;
    ui::LoadPngBitmap(id, &image);
    return image;
}

// The style's row panel would fill selected cells; rows draw their own selection.
class NoRowPanelStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Dropping the focus rectangle as well keeps the current cell from being outlined.
        if (element == PE_PanelItemViewRow || element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

// Paints every cell itself; the list's own item painting is not used.
class CAceRowDelegate : public ui::CFixedRowDelegate
{
public:
    explicit CAceRowDelegate(CACETreeCtrl* list)
        : CFixedRowDelegate(CACETreeCtrl::kRowHeight, list), m_list(list)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const CACETreeCtrl* list = m_list;
        // Nothing is drawn while busy; paintEvent paints the wait animation instead.
        if (list->IsBusy())
            return;
        const int row = index.row();
        const int column = index.column();
        const QRect cell = option.rect;
        const bool inherited = list->IsInheritedRow(row);
        painter->save();
        painter->setPen(inherited ? ui::GetSysColor(ui::SysColor::GrayText, list)
                                  : ui::GetSysColor(ui::SysColor::WindowText, list));
        // Centres a 16-pixel image in the fixed row height and in the cell width.
        const int imageTop = cell.top() + (CACETreeCtrl::kRowHeight - 16) / 2;
        const int imageLeft = cell.left() + (cell.width() - 16) / 2;

        if (list->IsParentRow(row)) {
            // Only parent rows get a selection band. It is drawn once, from the expand cell,
            // across the whole viewport width from x = 0, so the band runs under every column.
            if (column == CACETreeCtrl::kColExpand &&
                list->selectionModel()->isRowSelected(row, QModelIndex())) {
                // One extra pixel of height so that adjacent selected rows join without a gap.
                const QRect whole(0, cell.top(), list->viewport()->width(), cell.height() + 1);
                ui::DrawListSelection(*painter, whole, list);
            }
            if (column == CACETreeCtrl::kColExpand) {
                // The expand column shows the owner image, never its "+" or "-" text.
                ui::BlendImage16(*painter, list->m_user, imageLeft, imageTop);
            } else {
                QRect textRect = cell.adjusted(kTextInset, 0, -kTextInset, 0);
                if (column == CACETreeCtrl::kColApplyTo) {
                    // Inherited entries get no scope arrow, but the text still leaves room for
                    // one, so scope texts line up.
                    if (!inherited) {
                        ui::BlendImage16(*painter, list->m_arrow, cell.right() + 1 - kArrowSpace,
                                         imageTop);
                    }
                    textRect.adjust(0, 0, -kArrowSpace, 0);
                }
                DrawCellText(*painter, textRect, list->CellText(row, column),
                             column == CACETreeCtrl::kColType ? Qt::AlignHCenter : Qt::AlignLeft);
            }
        } else if (column == CACETreeCtrl::kColName) {
            DrawCellText(*painter, cell.adjusted(kTextInset, 0, -kTextInset, 0),
                         list->CellText(row, column), Qt::AlignLeft);
        } else if (column == CACETreeCtrl::kColAllow || column == CACETreeCtrl::kColDeny) {
            const bool marked = list->IsMarked(row, column);
            // Marks of inherited rows are drawn faded at opacity 100 of 255.
            ui::BlendImage16(*painter, marked ? list->m_check : list->m_dot, imageLeft, imageTop,
                             inherited ? kDimOpacity : 255);
        }
        painter->restore();
    }

private:
    static void DrawCellText(QPainter& painter, const QRect& rect, const QString& text,
                             Qt::Alignment horizontal)
    {
        // Text wider than the rect is cut and ends in an ellipsis; it never wraps.
        const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
        painter.drawText(rect, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
    }

    CACETreeCtrl* m_list;
};

CACETreeCtrl::CACETreeCtrl(QWidget* parent) : QTableWidget(parent)
{
    // setStyle does not take ownership, so the style is parented to the list and deleted with it.
    auto* style = new NoRowPanelStyle;
    style->setParent(this);
    setStyle(style);
    setItemDelegate(new CAceRowDelegate(this));
    ui::SetupCustomDrawList(this, kRowHeight, ui::kListSubItemImages);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // One name per access right, indexed by right number, from a semicolon-separated resource
    // string.
    m_rightNames = LoadResString(StringId::AccessRightNames).split(QLatin1Char(';'));
    m_dot = Bitmap(kPngDot);
    m_arrow = Bitmap(kPngArrow);
    m_check = Bitmap(kPngCheck);
    m_user = Bitmap(kPngOwner);

    m_busyTimer = new QTimer(this);
    m_busyTimer->setInterval(kBusyInterval);
    connect(m_busyTimer, &QTimer::timeout, this, &CACETreeCtrl::AdvanceBusyFrame);
    // A selection change repaints the whole viewport, because a parent row's band spans cells the
    // view would not otherwise redraw.
    connect(this, &QTableWidget::itemSelectionChanged, viewport(), qOverload<>(&QWidget::update));
}

CACETreeCtrl::~CACETreeCtrl() = default;

void CACETreeCtrl::SetObject(const QString& path, bool isFile, bool readOnly)
{
    m_path = path;
    m_isFile = isFile;
    m_readOnly = readOnly;
    // Files get one column fewer, with no scope column.
    const int columns = isFile ? kColApplyTo : kColApplyTo + 1;
    setColumnCount(columns);
    const QString titles = LoadResString(StringId::AceListColumns);
    for (int c = 0; c < columns; ++c) {
        auto* header = new QTableWidgetItem(ExtractField(titles, c));
        header->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(c, header);
        horizontalHeader()->resizeSection(c, kColumnWidths[c]);
    }
    // Columns are first widened to fit their captions, then the scope and inherited columns are
    // fitted.
    ui::FitColumnsToCaptions(horizontalHeader());
    FitTextColumns();
}

// The scope column is made wide enough for the longest of the seven scopes beside its arrow, and
// "Inherited From" takes the room the list has left, so that neither is cut where there is
// space. Never narrower than their usual widths; a narrow list scrolls instead.
void CACETreeCtrl::FitTextColumns()
{
    QHeaderView* header = horizontalHeader();
    if (columnCount() > kColApplyTo) {
        int widest = 0;
        for (const QString& text : ApplyToTexts())
            widest = std::max(widest, fontMetrics().horizontalAdvance(text));
        // For example, a widest scope text of 150 px needs 150 + 2·6 + 22 = 184 px.
        const int needed = widest + 2 * kTextInset + kArrowSpace;
        header->resizeSection(kColApplyTo, std::max(header->sectionSize(kColApplyTo), needed));
    }
    if (columnCount() <= kColInherited)
        return;
    int others = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (c != kColInherited)
            others += header->sectionSize(c);
    }
    const int usual =
        std::max(kColumnWidths[kColInherited], header->sectionSizeHint(kColInherited));
    // For example, with an 800 px viewport and 600 px used by the other columns, the inherited
    // column gets 200 px, or its usual width if that is larger.
    header->resizeSection(kColInherited, std::max(usual, viewport()->width() - others));
}

bool CACETreeCtrl::viewportEvent(QEvent* event)
{
    // Refits before the base class handles the resize, so the new widths are in place for the next
    // paint.
    if (event->type() == QEvent::Resize)
        FitTextColumns();
    return QTableWidget::viewportEvent(event);
}

// ---- row model ---------------------------------------------------------------------------

QString CACETreeCtrl::CellText(int row, int column) const
{
    // A missing item reads as an empty text, which counts as not a parent, not inherited and not
    // marked.
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void CACETreeCtrl::SetCellText(int row, int column, const QString& text)
{
    // Out-of-range cells are ignored. Because of this, writes to the scope column of a file list
    // have no effect.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem* cell = item(row, column)) {
        cell->setText(text);
    } else {
        auto* created = new QTableWidgetItem(text);
        // New cells are selectable but not editable; text changes only through this method.
        created->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, column, created);
    }
}

bool CACETreeCtrl::IsParentRow(int row) const
{
    // Only parent rows put "+" or "-" in the expand column; child rows leave it empty.
    return !CellText(row, kColExpand).isEmpty();
}

bool CACETreeCtrl::IsExpanded(int row) const
{
    return CellText(row, kColExpand) == QLatin1String("-");
}

bool CACETreeCtrl::IsInheritedRow(int row) const
{
    // Child rows copy their parent's origin text, so the children of an inherited entry count as
    // inherited too.
    return !CellText(row, kColInherited).isEmpty();
}

int CACETreeCtrl::ParentOf(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    // Walks up to the nearest parent row. A parent row is its own parent.
    while (row >= 0 && !IsParentRow(row))
        --row;
    return row;
}

int CACETreeCtrl::ChildCount() const
{
    // Files omit the delete-child right, so their entries have one child fewer.
    return m_isFile ? kAccessRightCount - 1 : kAccessRightCount;
}

std::optional<AceRecord> CACETreeCtrl::EntryAt(int row) const
{
    const QTableWidgetItem* cell = item(row, kColExpand);
    if (!cell || !IsParentRow(row))
        return std::nullopt;
    const QVariant data = cell->data(Qt::UserRole);
    if (!data.canConvert<AceRecord>())
        return std::nullopt;
    return data.value<AceRecord>();
}

void CACETreeCtrl::SetEntry(int row, const AceRecord& record)
{
    // Writes only to parent rows; for any other row nothing is stored.
    if (QTableWidgetItem* cell = item(row, kColExpand); cell && IsParentRow(row))
        cell->setData(Qt::UserRole, QVariant::fromValue(record));
}

QList<int> CACETreeCtrl::SelectedRowList() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // Selected row order depends on how the selection was made, so the list is sorted ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> CACETreeCtrl::ParentRows(bool selectedOnly) const
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (!IsParentRow(row))
            continue;
        if (selectedOnly && !selectionModel()->isRowSelected(row, QModelIndex()))
            continue;
        rows.append(row);
    }
    return rows;
}

bool CACETreeCtrl::IsMarked(int row, int column) const
{
    return CellText(row, column) == QLatin1String(kMarked);
}

void CACETreeCtrl::SetMark(int row, int column, bool marked)
{
    SetCellText(row, column, marked ? QString::fromLatin1(kMarked) : QString());
}

// ---- entries -----------------------------------------------------------------------------

void CACETreeCtrl::InsertEntry(const AceRecord& record, int row)
{
    // A row outside 0..rowCount() is clamped, so a too-large row appends.
    row = qBound(0, row, rowCount());
    insertRow(row);
    AceRecord copy = record;
    // The stored record drops its origin; the origin lives only in the inherited column's text,
    // which is also what IsInheritedRow reads.
    copy.inheritedFrom.clear();
    SetCellText(row, kColExpand, QStringLiteral("+"));
    item(row, kColExpand)->setData(Qt::UserRole, QVariant::fromValue(copy));
    SetCellText(row, kColType, LoadResStringField(StringId::AceTypeWords, record.aceType));
    // Shows only the part after the last backslash. "BUILTIN\Users" shows as "Users", and a name
    // without a backslash shows whole, because lastIndexOf gives -1.
    const QString shortName = record.name.mid(record.name.lastIndexOf(QLatin1Char('\\')) + 1);
    SetCellText(row, kColName, shortName);
    SetCellText(row, kColAllow, QString());
    SetCellText(row, kColDeny, QString());
    SetCellText(row, kColInherited, record.inheritedFrom);
    if (!m_isFile)
        SetCellText(row, kColApplyTo, ApplyToText(record.applyTo));
}

void CACETreeCtrl::ToggleExpand(int row)
{
    if (!IsParentRow(row))
        return;
    // Repaints are held off while many rows are inserted or removed, then one update follows.
    setUpdatesEnabled(false);
    if (IsExpanded(row)) {
        // The marks must be folded into the record before their rows are removed, or changes made
        // while expanded are lost.
        CollectChecks(row);
        SetCellText(row, kColExpand, QStringLiteral("+"));
        // Removes exactly the children inserted below; the rowCount check stops at the table's
        // end.
        for (int i = 0; i < ChildCount() && row + 1 < rowCount(); ++i)
            removeRow(row + 1);
    } else {
        SetCellText(row, kColExpand, QStringLiteral("-"));
        const QString origin = CellText(row, kColInherited);
        int at = row + 1;
        for (int right = 0; right < kAccessRightCount; ++right) {
            // Skipped for files so that the child count matches ChildCount().
            if (m_isFile && right == kDeleteChildRight)
                continue;
            insertRow(at);
            for (int c = 0; c < columnCount(); ++c)
                SetCellText(at, c, QString());
            SetCellText(at, kColName, m_rightNames.value(right));
            SetCellText(at, kColInherited, origin);
            ++at;
        }
        // Runs after the "-" is set, since ShowChecks works only on expanded rows.
        ShowChecks(row);
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

void CACETreeCtrl::CollectChecks(int row)
{
    if (!IsExpanded(row) || !EntryAt(row))
        return;
    // Each mask is rebuilt from the marks alone. It is not OR-ed into the old mask.
    AceRecord record = *EntryAt(row);
    std::uint32_t masks[2] = {0, 0};
    const int columns[2] = {kColAllow, kColDeny};
    for (int k = 0; k < 2; ++k) {
        int child = row + 1;
        for (int right = 0; right < kAccessRightCount; ++right) {
            if (m_isFile && right == kDeleteChildRight)
                continue;
            if (IsMarked(child, columns[k])) {
                // Right 0 is full control. When it is marked, the mask becomes kFullControlMask
                // and the remaining children are not read.
                if (right == 0) {
                    masks[k] = kFullControlMask;
                    break;
                }
                masks[k] |= kAccessRightMasks[right];
            }
            ++child;
        }
    }
    record.allowMask = masks[0];
    record.denyMask = masks[1];
    SetEntry(row, record);
}

void CACETreeCtrl::ShowChecks(int row)
{
    const std::optional<AceRecord> entry = EntryAt(row);
    if (!entry || !IsExpanded(row))
        return;
    const std::uint32_t masks[2] = {entry->allowMask, entry->denyMask};
    const int columns[2] = {kColAllow, kColDeny};
    for (int k = 0; k < 2; ++k) {
        const bool full = IsFullControl(masks[k]);
        int child = row + 1;
        for (int right = 0; right < kAccessRightCount; ++right) {
            if (m_isFile && right == kDeleteChildRight)
                continue;
            // The full-control row is marked only for a full mask. Any other right is marked when
            // any bit of its mask is present, so a partly granted right also shows as marked.
            const bool marked = full || (right != 0 && (masks[k] & kAccessRightMasks[right]));
            SetMark(child, columns[k], marked);
            ++child;
        }
    }
}

void CACETreeCtrl::DeleteEntry(int row)
{
    if (!IsParentRow(row))
        return;
    // Collapsing first removes the child rows, so only the parent row is left to remove.
    if (IsExpanded(row))
        ToggleExpand(row);
    removeRow(row);
}

void CACETreeCtrl::DeleteAllEntries()
{
    setRowCount(0);
}

bool CACETreeCtrl::ToggleMark(int row, int column)
{
    // Refused in read-only or busy mode and outside the allow and deny columns. On parent and
    // inherited rows, the caller gets false and nothing changes.
    if (m_readOnly || m_busy || (column != kColAllow && column != kColDeny))
        return false;
    if (row < 0 || row >= rowCount() || IsParentRow(row) || IsInheritedRow(row))
        return false;
    const int parent = ParentOf(row);
    if (parent < 0)
        return false;
    const int other = column == kColAllow ? kColDeny : kColAllow;
    // full is the first child row, the full-control right; last is the final child.
    const int full = parent + 1;
    const int last = parent + ChildCount();
    if (IsMarked(row, column)) {
        // Clearing one right also clears full control in that column.
        if (row != full) {
            SetMark(row, column, false);
            SetMark(full, column, false);
        } else {
            // Clearing full control clears the whole column.
            for (int r = full; r <= last; ++r)
                SetMark(r, column, false);
        }
    } else if (row != full) {
        // A right cannot be both allowed and denied. Marking it clears the same row's other
        // column, and also full control in that other column. For example, marking Read under
        // allow when Full is denied drops Read's deny mark and the Full deny mark.
        SetMark(row, column, true);
        SetMark(row, other, false);
        SetMark(full, other, false);
    } else {
        // Marking full control marks every right in the column and clears the other column
        // entirely.
        for (int r = full; r <= last; ++r) {
            SetMark(r, column, true);
            SetMark(r, other, false);
        }
    }
    NotifyMarksChanged();
    return true;
}

void CACETreeCtrl::NotifyMarksChanged()
{
    viewport()->update();
    if (QWidget* receiver = parentWidget())
        QCoreApplication::postEvent(receiver, new ui::PrivateMessageEvent(ui::kMsgAceMarksChanged));
}

// ---- busy and empty states ---------------------------------------------------------------

void CACETreeCtrl::SetBusy(bool busy)
{
    m_busy = busy;
    // Every busy period starts at the first dot.
    m_busyFrame = 0;
    if (busy)
        m_busyTimer->start();
    else
        m_busyTimer->stop();
    // Disabling the list keeps input out while busy, on top of the m_busy checks.
    setEnabled(!busy);
    viewport()->update();
}

void CACETreeCtrl::AdvanceBusyFrame()
{
    if (!m_busy)
        return;
    // Cycles 0 to 5, lighting one dot at a time.
    m_busyFrame = (m_busyFrame + 1) % kBusyDots;
    viewport()->update();
}

void CACETreeCtrl::SetEmptyText(const QString& text)
{
    m_emptyText = text;
    viewport()->update();
}

void CACETreeCtrl::PaintSpecialState(QPainter& painter)
{
    const QRect client = viewport()->rect();
    painter.fillRect(client, ui::GetSysColor(ui::SysColor::Window, this));
    painter.setPen(ui::GetSysColor(ui::SysColor::WindowText, this));
    const int middle = client.height() / 2;
    if (m_busy) {
        // The text sits 15 px below the middle; the dots sit above it.
        const QRect band(0, middle + 15, client.width(), client.height() - middle - 15);
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Please wait..."));
        // Six 16-pixel dots make a 96-pixel band, centred horizontally.
        const int left = (client.width() - 96) / 2;
        for (int i = 0; i < kBusyDots; ++i)
            ui::BlendImage16(painter, m_dot, left + 16 * i, middle - 10,
                             i == m_busyFrame ? 255 : kDimOpacity);
        return;
    }
    // With no rows and no empty text, only the background is filled.
    if (m_emptyText.isEmpty())
        return;
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    const QRect measured = painter.fontMetrics().boundingRect(
        QRect(0, 0, client.width(), client.height()), flags, m_emptyText);
    // Centred vertically by the measured height, with 30 px on the left and 20 px on the right.
    const QRect target(30, (client.height() - measured.height()) / 2, client.width() - 50,
                       measured.height());
    painter.drawText(target, flags, m_emptyText);
}

void CACETreeCtrl::paintEvent(QPaintEvent* event)
{
    // Busy, or with no rows, the special state replaces the table entirely.
    if (m_busy || rowCount() == 0) {
        QPainter painter(viewport());
        PaintSpecialState(painter);
        return;
    }
    QTableWidget::paintEvent(event);
}

// ---- mouse -------------------------------------------------------------------------------

void CACETreeCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so the clicked row is selected before a mark toggles.
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || m_busy)
        return;
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y());
    const int column = columnAt(at.x());
    if (row < 0 || column < 0)
        return;
    if (column == kColAllow || column == kColDeny) {
        // ToggleMark decides whether the click counts; parent, inherited and read-only clicks are
        // ignored there.
        ToggleMark(row, column);
        return;
    }
    if (column == kColApplyTo && IsParentRow(row) && !m_readOnly) {
        const int cellRight = columnViewportPosition(column) + columnWidth(column);
        // Only a click within kArrowHotWidth of the scope cell's right edge asks for the popup,
        // with 3.
        if (at.x() >= cellRight - kArrowHotWidth)
            emit popupRequested(3);
    }
}

void CACETreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler is not called; a double click only expands or collapses, and ToggleExpand
    // ignores child rows.
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0 && !m_busy)
        ToggleExpand(row);
    event->accept();
}

void CACETreeCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted so that the event does not pass on to the parent; while busy it is simply
    // swallowed.
    event->accept();
    if (!m_busy)
        emit popupRequested(4);
}

} // namespace zal
