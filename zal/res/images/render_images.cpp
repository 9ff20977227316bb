// Renders the image sources in src/ to the PNG files beside them and rewrites images.qrc.
//
//   zal_render_images <images folder>
//
// "<n>.svg" becomes PNG resource n at the size the SVG declares; "icon<n>.svg" becomes icon
// resource n at 16, 32, 48 and 256 pixels. Run it by hand after changing a source and commit the
// results; the build only packs the committed PNGs.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// Edge lengths in pixels of the square PNGs made from each icon source. Both the render loop and
// the qrc loop walk this list, so each file written gets exactly one alias.
constexpr int kIconEdges[] = {16, 32, 48, 256};

// Returns false after printing to stderr when the SVG cannot be parsed or the PNG cannot be saved.
// On success it prints the output path and its size.
bool Render(const QString& svgPath, QSize size, const QString& pngPath)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(svgPath));
        return false;
    }
    // The transparent fill keeps areas the SVG does not cover see-through. The image is painted in
    // premultiplied format and converted to straight ARGB32 only for saving.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The SVG is stretched to the whole image, so icon edge 48 gives a 48x48 PNG whatever the
        // SVG declares.
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (!image.convertToFormat(QImage::Format_ARGB32).save(pngPath, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(pngPath));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(pngPath), size.width(), size.height());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv); // fonts for the banner's text
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <images folder>\n", argv[0]);
        // Exit code 2 means wrong usage. Exit code 1 means a render or write failure.
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QDir src(dir.filePath(QStringLiteral("src")));

    // Both patterns are anchored. "7.svg" matches only the first and "icon7.svg" only the second.
    // Names such as "icon.svg" or "a7.svg" are skipped silently.
    static const QRegularExpression pngName(QStringLiteral("^(\\d+)\\.svg$"));
    static const QRegularExpression iconName(QStringLiteral("^icon(\\d+)\\.svg$"));

    QList<int> pngs;
    QList<int> icons;
    bool ok = true;
    for (const QString& name : src.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        const QString path = src.filePath(name);
        if (auto m = pngName.match(name); m.hasMatch()) {
            const int id = m.captured(1).toInt();
            // `ok &=` keeps going after a failure, so every source is attempted. The id is
            // recorded even when its render failed, so the qrc still lists it.
            ok &= Render(path, QSvgRenderer(path).defaultSize(),
                         dir.filePath(QStringLiteral("%1.png").arg(id)));
            pngs.append(id);
        } else if (auto m = iconName.match(name); m.hasMatch()) {
            const int id = m.captured(1).toInt();
            for (int edge : kIconEdges)
                ok &= Render(path, QSize(edge, edge),
                             dir.filePath(QStringLiteral("icon%1-%2.png").arg(id).arg(edge)));
            icons.append(id);
        }
    }
    // Sorting is numeric, so 10 follows 9. The qrc order then does not depend on the directory
    // listing order.
    std::sort(pngs.begin(), pngs.end());
    std::sort(icons.begin(), icons.end());

    // The qrc is truncated and rewritten whole on each run.
    QFile qrc(dir.filePath(QStringLiteral("zal_images.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrc.fileName()));
        return 1;
    }
    QTextStream out(&qrc);
    out << "<!-- Written by zal_render_images; PNG resources addressed by number. -->\n<RCC>\n";
    out << "    <qresource prefix=\"/zal/png\">\n";
    // The alias is the bare number, so id 7 is reached as ":/zal/png/7" and points at 7.png.
    for (int id : pngs)
        out << QStringLiteral("        <file alias=\"%1\">%1.png</file>\n").arg(id);
    out << "    </qresource>\n";
    for (int id : icons) {
        // Each icon gets its own prefix, with one file per edge: ":/zal/icon/7/48" is
        // icon7-48.png.
        out << QStringLiteral("    <qresource prefix=\"/zal/icon/%1\">\n").arg(id);
        for (int edge : kIconEdges)
            out << QStringLiteral("        <file alias=\"%2\">icon%1-%2.png</file>\n")
                       .arg(id)
                       .arg(edge);
        out << "    </qresource>\n";
    }
    out << "</RCC>\n";
    // The qrc is written even when some renders failed; the run then exits with 1.
    return ok ? 0 : 1;
}
