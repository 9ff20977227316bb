/*
 * Turns numbered SVG drawings from the compiled-in Qt resources into pixmaps and icons: SvgPath
 * registers the resources once and builds the file path, Render rasterises the drawing at a
 * requested size or at its own size, and LoadIcon gathers five square renderings into one icon.
 */
#include "horvane/res/images.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// Resources compiled into a static library must be registered by hand.
static void InitHorvaneResources()
{
    Q_INIT_RESOURCE(horvane_res);
}

namespace horvane::res {

namespace {

QString SvgPath(int id)
{
    // A function-local static runs the registration once, before the first resource path is used.
    static const bool initialised = (InitHorvaneResources(), true);
    (void)initialised;
    return QStringLiteral(":/horvane/res/%1.svg").arg(id);
}

QPixmap Render(int id, QSize size)
{
    const QString path = SvgPath(id);
    if (!QFile::exists(path))
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    // LoadBitmap passes a default QSize, which is empty, so the drawing's own size is used.
    if (size.isEmpty())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap LoadBitmap(int id)
{
    return Render(id, {});
}

QPixmap LoadIconPixmap(int id, int size)
{
    return Render(id, QSize(size, size));
}

QIcon LoadIcon(int id)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        const QPixmap pixmap = LoadIconPixmap(id, size);
        // One failed size makes the whole icon null rather than partial.
        if (pixmap.isNull())
            return {};
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace horvane::res
