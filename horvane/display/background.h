#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;

namespace horvane {

// Light grey of the clock window's class brush, shown where no picture is drawn.
inline constexpr QRgb kPlainBackground = 0xFFC0C0C0;

// Fills area with the tile, one tile centred in it, or with the plain grey when the picture is
// off or missing.
void PaintBackground(QPainter& painter, const QRect& area, const QPixmap& tile, bool showPicture);

// A pixmap of the given size holding the background, built once per size.
QPixmap BuildBackground(QSize size, const QPixmap& tile, bool showPicture);

} // namespace horvane
