#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

namespace zal::ui {

// PNG resource `id` decoded, or a null image when the resource does not exist.
QImage LoadPngImage(int id);

// PNG resource `id` as a 32-bit image with its alpha channel (premultiplied, ready for blending).
// Returns false and leaves `out` untouched when the resource does not exist.
bool LoadPngBitmap(int id, QImage* out);

// Blends the 16 x 16 image at (x, y): its per-pixel alpha times `opacity` (0-255). A null image
// draws nothing.
void BlendImage16(QPainter& painter, const QImage& bitmap, int x, int y, int opacity = 255);

// The program's icon (icon resource 128) in the sizes drawn for it.
QIcon LoadAppIcon();

} // namespace zal::ui
