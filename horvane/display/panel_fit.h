#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// How a clock panel sizes its font and which part of it a new text repaints.
namespace horvane {

// Measures a text in the panel's face at a font height (positive: cell height; negative:
// character height, the way font requests count it).
class ITextMeasurer
{
public:
    virtual ~ITextMeasurer() = default;
    virtual QSize Measure(int fontHeight, const QString& text) const = 0;
};

struct PanelFit
{
    int fontHeight = 0; // one step (5) below the largest tried height that fitted
    QRect textRect;     // where the text goes, in client coordinates
};

// Tries heights 7, 12, 17, ... until the text no longer fits the client area, then takes the
// height one step below the last that fitted (-3 when even 7 does not fit) and places the text
// by the alignment (0 top, 4 centred, 8 bottom; always centred across; any other value: at 0,0).
PanelFit FitPanelText(const ITextMeasurer& measurer, QSize client, const QString& text,
                      int alignment);

// Number of leading characters two texts share.
int CommonPrefixLength(const QString& a, const QString& b);

// The area to repaint when a text drawn in oldRect is replaced by one in newRect: their union,
// less the rectangle of the unchanged prefix where what remains is still a rectangle.
QRect RepaintArea(const QRect& oldRect, const QRect& newRect, const QRect& prefixRect);

} // namespace horvane
