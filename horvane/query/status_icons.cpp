/*
 * Draws the ten status icons on demand. Each icon is a 16 x 16 transparent pixmap holding a
 * rounded, mostly opaque white box with a bold coloured letter, looked up by icon number in a
 * fixed table. StatusIconPixmap draws an icon on its first request and returns the cached pixmap
 * afterwards, so repainting the status column does not redraw it.
 */
#include "horvane/query/status_icons.h"

#include "horvane/query/query_status.h"

#include <QFont>
#include <QPainter>
#include <array>

namespace horvane::query {

namespace {
struct IconLook
{
    char letter; // 0: blank
    QRgb colour;
};

// Indexed by icon number, so the order must follow the numbering given in query_status.h.
constexpr std::array<IconLook, kStatusIconCount> kLooks = {{
    {'N', qRgb(128, 128, 128)}, // grey
    {'F', qRgb(255, 0, 0)},     // red
    {'F', qRgb(128, 0, 0)},     // dark red
    {'Q', qRgb(0, 200, 220)},   // cyan
    {'Q', qRgb(0, 0, 139)},     // dark blue
    {'C', qRgb(0, 200, 0)},     // green
    {'C', qRgb(0, 100, 0)},     // dark green
    {'S', qRgb(230, 200, 0)},   // yellow
    {0, 0},                     // blank
    {'W', qRgb(128, 0, 160)},   // purple
}};

QPixmap DrawIcon(const IconLook& look)
{
    QPixmap pixmap(kStatusIconSize, kStatusIconSize);
    pixmap.fill(Qt::transparent);
    if (look.letter == 0) {
        return pixmap;
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset puts the 1-pixel border on pixel centres, so it stays sharp and inside
    // the pixmap.
    const QRectF box(0.5, 0.5, kStatusIconSize - 1.0, kStatusIconSize - 1.0);
    const QColor colour = QColor::fromRgb(look.colour);
    // The border is a darker shade of the letter colour.
    painter.setPen(QPen(colour.darker(140), 1.0));
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(box, 3, 3);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, kStatusIconSize, kStatusIconSize), Qt::AlignCenter,
                     QString(QChar::fromLatin1(look.letter)));
    return pixmap;
}
} // namespace

const QPixmap& StatusIconPixmap(int icon)
{
    static std::array<QPixmap, kStatusIconCount> cache;
    // A null pixmap, returned for any number outside 0..9.
    static const QPixmap none;
    if (icon < 0 || icon >= kStatusIconCount) {
        return none;
    }
    QPixmap& pixmap = cache[static_cast<size_t>(icon)];
    // A null entry has not been drawn yet. The blank icon 8 is transparent but not null, so it is
    // also drawn only once.
    if (pixmap.isNull()) {
        pixmap = DrawIcon(kLooks[static_cast<size_t>(icon)]);
    }
    return pixmap;
}

} // namespace horvane::query
