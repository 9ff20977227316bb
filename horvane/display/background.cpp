/*
 * Paints the clock's background, either the tiled picture or the plain grey, straight into a given
 * painter or into a new pixmap of one size that BuildBackground fills through PaintBackground.
 */
#include "horvane/display/background.h"

#include "horvane/display/window_geometry.h"

#include <QPainter>

namespace horvane {

void PaintBackground(QPainter& painter, const QRect& area, const QPixmap& tile, bool showPicture)
{
    // A null tile falls back to the grey, so the area is painted even without an image.
    if (!showPicture || tile.isNull()) {
        painter.fillRect(area, QColor::fromRgb(kPlainBackground));
        return;
    }
    painter.drawTiledPixmap(area, tile, TileOffset(area.size(), tile.size()));
}

QPixmap BuildBackground(QSize size, const QPixmap& tile, bool showPicture)
{
    // An empty size gives a null pixmap.
    if (size.isEmpty())
        return {};
    QPixmap image(size);
    QPainter painter(&image);
    PaintBackground(painter, QRect(QPoint(0, 0), size), tile, showPicture);
    return image;
}

} // namespace horvane
