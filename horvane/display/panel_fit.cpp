/*
 * Sizes and places a clock panel's text and limits what a new text repaints. FitPanelText raises
 * the font height in steps through the ITextMeasurer until the text overflows the client size,
 * then steps back and positions the measured text. RepaintArea uses SubtractRect to leave out the
 * part covered by an unchanged leading prefix, whose length CommonPrefixLength gives.
 */
#include "horvane/display/panel_fit.h"

#include <algorithm>

namespace horvane {

namespace {

constexpr int kFirstHeight = 7;
constexpr int kHeightStep = 5;
// Far beyond any screen; only guards against a measurer whose extents never grow.
constexpr int kLastHeight = 8192;

// The source less the subtracted rectangle when that leaves a rectangle, else the source.
QRect SubtractRect(const QRect& src, const QRect& sub)
{
    // The cut is removed only when it spans the source's full height or width and touches one of
    // its sides. Any other overlap would leave a shape that is not a rectangle, so the source is
    // returned whole. Example: 0,0 to 99,19 less a full-height cut over x 0..39 gives 40,0 to
    // 99,19.
    const QRect cut = src & sub;
    if (cut.isEmpty())
        return src;
    if (cut == src)
        return {};
    const bool fullHeight = cut.top() == src.top() && cut.bottom() == src.bottom();
    const bool fullWidth = cut.left() == src.left() && cut.right() == src.right();
    QRect r = src;
    if (fullHeight && cut.left() == src.left())
        r.setLeft(cut.right() + 1);
    else if (fullHeight && cut.right() == src.right())
        r.setRight(cut.left() - 1);
    else if (fullWidth && cut.top() == src.top())
        r.setTop(cut.bottom() + 1);
    else if (fullWidth && cut.bottom() == src.bottom())
        r.setBottom(cut.top() - 1);
    return r;
}

} // namespace

PanelFit FitPanelText(const ITextMeasurer& measurer, QSize client, const QString& text,
                      int alignment)
{
    int h = kFirstHeight;
    for (; h < kLastHeight; h += kHeightStep) {
        const QSize extent = measurer.Measure(h, text);
        if (extent.width() > client.width() || extent.height() > client.height())
            break;
    }

    PanelFit fit;
    // The break leaves h one step past the last height that fitted, so two steps back lands one
    // step below it. A break at 27 after 22 fitted gives 17.
    fit.fontHeight = h - 2 * kHeightStep;
    const QSize extent = measurer.Measure(fit.fontHeight, text);
    int x = (client.width() - extent.width()) / 2;
    int y = 0;
    switch (alignment) {
    case 0:
        break;
    case 4:
        y = (client.height() - extent.height()) / 2;
        break;
    case 8:
        y = client.height() - extent.height();
        break;
    default:
        x = 0;
        break;
    }
    fit.textRect = QRect(QPoint(x, y), extent);
    return fit;
}

int CommonPrefixLength(const QString& a, const QString& b)
{
    const int n = int(std::min(a.size(), b.size()));
    int i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

QRect RepaintArea(const QRect& oldRect, const QRect& newRect, const QRect& prefixRect)
{
    const QRect all = oldRect | newRect;
    if (prefixRect.isEmpty())
        return all;
    return SubtractRect(all, prefixRect);
}

} // namespace horvane
