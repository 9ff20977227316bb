/*
 * Loads PNG resources by numeric id into QImages, converts them for blending, draws a 16 x 16
 * image at a 0-255 opacity, and builds the application icon from one file per size. Each loader
 * calls res::EnsureImageResources before it resolves a path. A missing or undecodable resource
 * gives a null image or an empty icon, not an error.
 */
#include "zal/ui/png_image.h"

#include "zal/res/png_resources.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>

Q_LOGGING_CATEGORY(lcImages, "zal.ui.images", QtInfoMsg)

namespace zal::ui {

QImage LoadPngImage(int id)
{
    res::EnsureImageResources();
    const QString path = res::PngResourcePath(id);
    QImage image;
    // A missing file and a failed decode both take this branch, so callers only ever see a null
    // image.
    if (!QFile::exists(path) || !image.load(path, "PNG")) {
        qCDebug(lcImages) << "no PNG resource" << id;
        return {};
    }
    return image;
}

bool LoadPngBitmap(int id, QImage* out)
{
    QImage image = LoadPngImage(id);
    if (image.isNull())
        return false;
    *out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}

void BlendImage16(QPainter& painter, const QImage& bitmap, int x, int y, int opacity)
{
    if (bitmap.isNull())
        return;
    painter.save();
    // The opacity is clamped, then mapped to 0.0-1.0, and the painter multiplies it into each
    // pixel's alpha: 128 gives about 0.502, and -5 becomes 0, which draws nothing visible.
    painter.setOpacity(qBound(0, opacity, 255) / 255.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The bitmap is scaled into 16 x 16 whatever its own size.
    painter.drawImage(QRect(x, y, 16, 16), bitmap);
    painter.restore();
}

QIcon LoadAppIcon()
{
    res::EnsureImageResources();
    QIcon icon;
    for (int edge : {16, 32, 48, 256}) {
        const QString path = res::AppIconPath(edge);
        // Sizes whose file is missing are skipped; if none exist, the returned icon is null.
        if (QFile::exists(path))
            icon.addFile(path, QSize(edge, edge));
    }
    return icon;
}

} // namespace zal::ui
