// Measuring and drawing of the items of a CPNGMenu, in the themed and the classic look.
#include "zal/ui/png_menu.h"
#include "zal/ui/sys_colors.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <qdrawutil.h>

namespace zal::ui {
namespace {

// Owner-drawn items get the system's check column on top of the width they ask for; this keeps
// the label area (15 pixels short of the right edge) as wide as the text.
constexpr int kCheckColumn = 25;
// Width kept free at the item's right edge for the submenu triangle.
constexpr int kSubmenuArrowWidth = 18;

QColor Mix(const QColor& a, const QColor& b, qreal t)
{
    // Linear blend of each channel, with the result fully opaque: t = 0.5 between red 0.2 and red
    // 0.6 gives 0.4.
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

QColor WithAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// Themed colours derived from the menu widget's palette, rebuilt wherever the themed drawing needs
// them.
struct ThemeColors
{
    QColor background, gutter, gutterLine, border, text, disabledText, selectFill, selectBorder,
        separator, light;

    explicit ThemeColors(const QWidget* w)
    {
        const QPalette& p = w->palette();
        background = Mix(p.color(QPalette::Base), p.color(QPalette::Window), 0.5);
        gutter = p.color(QPalette::Window);
        gutterLine = Mix(p.color(QPalette::Window), p.color(QPalette::Mid), 0.4);
        border = p.color(QPalette::Mid);
        text = p.color(QPalette::Active, QPalette::Text);
        disabledText = p.color(QPalette::Disabled, QPalette::Text);
        // At alpha 45 of 255 the highlight is only a faint tint over the background, while the
        // border at 150 stands out more.
        selectFill = WithAlpha(p.color(QPalette::Highlight), 45);
        selectBorder = WithAlpha(p.color(QPalette::Highlight), 150);
        separator = Mix(p.color(QPalette::Window), p.color(QPalette::Mid), 0.5);
        light = p.color(QPalette::Base);
    }
};

void SplitText(const QString& text, QString* label, QString* accelerator)
{
    // Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O", and text without a tab
    // is all label with an empty accelerator.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    *label = tab < 0 ? text : text.left(tab);
    *accelerator = tab < 0 ? QString() : text.mid(tab + 1);
}

void DrawTexts(QPainter& painter, const QRect& area, const QString& label,
               const QString& accelerator)
{
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    // Label and accelerator share one area, one aligned left and the other right.
    painter.drawText(area, flags | Qt::AlignLeft, label);
    if (!accelerator.isEmpty())
        painter.drawText(area, flags | Qt::AlignRight, accelerator);
}

void DrawMark(QPainter& painter, const QRect& box, bool radio, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Both marks are centred in `box`: the radio bullet is a filled circle 7 pixels across, and
    // the check is a two-segment tick with round caps.
    const QPointF c = QRectF(box).center();
    if (radio) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(c, 3.5, 3.5);
    } else {
        QPainterPath tick;
        tick.moveTo(c + QPointF(-4.5, 0.0));
        tick.lineTo(c + QPointF(-1.5, 3.0));
        tick.lineTo(c + QPointF(4.5, -3.5));
        painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    painter.restore();
}

void DrawArrow(QPainter& painter, const QRect& item, const QColor& color)
{
    // The rightmost kSubmenuArrowWidth pixels of the item: for an item whose right edge is 199,
    // the area starts at 182.
    const QRect area(item.right() + 1 - kSubmenuArrowWidth, item.top(), kSubmenuArrowWidth,
                     item.height());
    const QPointF c = QRectF(area).center();
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-2.0, -4.0));
    arrow.lineTo(c + QPointF(2.0, 0.0));
    arrow.lineTo(c + QPointF(-2.0, 4.0));
    arrow.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, color);
    painter.restore();
}

} // namespace

QSize CPNGMenu::MeasureItem(const QAction* action, const QFontMetrics& metrics) const
{
    const MenuItemRecord* record = RecordOf(action);
    // The record holds the full text, while after MakeOwnerDraw the action's own text has lost its
    // shortcut part.
    const QString text = record ? record->text : action->text();
    QString label;
    QString accelerator;
    SplitText(text, &label, &accelerator);
    int width = metrics.horizontalAdvance(label);
    if (!accelerator.isEmpty())
        width += metrics.horizontalAdvance(QLatin1String("    ") + accelerator);
    const auto* menu = qobject_cast<const QMenu*>(action->parent());
    if (menu && menu->defaultAction() == action)
        width += width / 8; // drawn in bold
    const int height = action->isSeparator() ? kSeparatorHeight : itemHeight_;
    // Text 80 pixels wide with item height 20 gives qMax(80, 100) + 20 + 25 = 145 wide and 20
    // high; a separator gets the same width but is 6 high.
    return {qMax(width, 100) + itemHeight_ + kCheckColumn, height};
}

void CPNGMenu::DrawBackground(QPainter& painter, const QMenu* menu, const QRect& rect) const
{
    if (themed_) {
        const ThemeColors colors(menu);
        painter.fillRect(rect, colors.background);
        const int inset = 3; // border and padding
        // With icon size 16, the gutter is 28 pixels wide and starts 3 pixels in from the left.
        painter.fillRect(QRect(rect.left() + inset, rect.top(), iconSize_ + 12, rect.height()),
                         colors.gutter);
        painter.setPen(colors.border);
        // Shrunk by one pixel so the outline stays inside `rect`.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    painter.fillRect(rect, GetSysColor(SysColor::Menu, menu));
    // Classic look: the system menu colour under a raised Windows-style panel edge.
    qDrawWinPanel(&painter, rect, menu->palette(), false);
}

void CPNGMenu::DrawItem(QPainter& painter, const QMenu* menu, const QAction* action, const QRect& r,
                        bool selected) const
{
    const MenuItemRecord* record = RecordOf(action);
    QString label;
    QString accelerator;
    SplitText(record ? record->text : action->text(), &label, &accelerator);
    const int s = iconSize_;
    const int h = itemHeight_;
    // An item counts as disabled when either it or its whole menu is disabled.
    const bool enabled = action->isEnabled() && menu->isEnabled();
    const bool separator = action->isSeparator();
    const bool submenu = action->menu() != nullptr;
    // With icon size 16 the label starts 34 pixels in and ends 15 pixels short of the right edge,
    // the gap MeasureItem's kCheckColumn pays for.
    const QRect labelArea = r.adjusted(s + 18, 0, -15, 0);

    QFont font = menu->font();
    if (menu->defaultAction() == action)
        font.setBold(true);
    painter.save();
    painter.setFont(font);

    QColor markColor;
    if (themed_) {
        const ThemeColors colors(menu);
        painter.fillRect(r, colors.background);
        // Unlike the gutter in DrawBackground, this one starts at the item's own left edge with no
        // inset.
        const QRect gutter(r.left(), r.top(), s + 12, r.height());
        painter.fillRect(gutter, colors.gutter);
        if (separator) {
            const int y = r.center().y();
            painter.setPen(colors.separator);
            // A dark line over a light one a pixel lower gives an etched look; separators have no
            // text, icon or mark, so the painter is restored and drawing ends here.
            painter.drawLine(gutter.right() + 3, y, r.right() - 2, y);
            painter.setPen(colors.light);
            painter.drawLine(gutter.right() + 3, y + 1, r.right() - 2, y + 1);
            painter.restore();
            return;
        }
        if (selected) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            // Selected disabled items still get a faint grey box; the style's
            // SH_Menu_AllowActiveAndDisabled hint lets them be selected at all.
            const QColor fill = enabled ? colors.selectFill : WithAlpha(colors.disabledText, 30);
            const QColor edge = enabled ? colors.selectBorder : WithAlpha(colors.disabledText, 90);
            painter.setPen(edge);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(r).adjusted(1.5, 0.5, -1.5, -0.5), 3, 3);
            painter.restore();
        }
        // Also used for the submenu arrow and for the check mark drawn further down.
        markColor = enabled ? colors.text : colors.disabledText;
        painter.setPen(markColor);
        DrawTexts(painter, labelArea, label, accelerator);
        if (submenu)
            DrawArrow(painter, r, markColor);
    } else {
        painter.fillRect(r, selected && !separator ? GetSysColor(SysColor::Highlight, menu)
                                                   : GetSysColor(SysColor::Menu, menu));
        if (separator) {
            const int y = r.center().y();
            painter.setPen(GetSysColor(SysColor::GrayText, menu));
            painter.drawLine(r.left() + 1, y, r.right() - 1, y);
            painter.setPen(GetSysColor(SysColor::BtnHighlight, menu));
            painter.drawLine(r.left() + 1, y + 1, r.right() - 1, y + 1);
            painter.restore();
            return;
        }
        if (!enabled && !selected) {
            // Embossed: a light copy one pixel right and down under the grey text.
            painter.setPen(GetSysColor(SysColor::HighlightText, menu));
            DrawTexts(painter, labelArea.translated(1, 1), label, accelerator);
        }
        // Disabled wins over selected, and selected wins over the normal colour.
        markColor = !enabled   ? GetSysColor(SysColor::GrayText, menu)
                    : selected ? GetSysColor(SysColor::HighlightText, menu)
                               : GetSysColor(SysColor::BtnText, menu);
        painter.setPen(markColor);
        DrawTexts(painter, labelArea, label, accelerator);
        if (submenu)
            DrawArrow(painter, r, markColor);
    }

    if (record && !record->icon.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The icon is centred by item height, not rect height: height 20 and icon 16 put it 2
        // pixels below the top.
        painter.drawImage(QRect(r.left() + 4, r.top() + (h - s) / 2, s, s), record->icon);
    }

    if (action->isChecked()) {
        // The 22-pixel box overlaps the icon's place, and the mark is drawn over the icon.
        const QRect box(r.left() + 2, r.top() + 2, 22, r.height() - 4);
        const bool radio = record && record->radio;
        if (themed_) {
            const ThemeColors colors(menu);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(enabled ? colors.selectBorder : WithAlpha(colors.disabledText, 90));
            painter.setBrush(enabled ? colors.selectFill : WithAlpha(colors.disabledText, 25));
            painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            painter.restore();
        }
        // markColor was set in the branch above, so the mark matches the text colour.
        DrawMark(painter, box, radio, markColor);
    }
    painter.restore();
}

} // namespace zal::ui
