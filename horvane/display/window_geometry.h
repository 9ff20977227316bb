#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// Rectangle rules of the clock window: stored rectangle, default place, corner names and moves,
// the layout of its children and the placing of the background tiles.
namespace horvane {

// A rectangle as the settings hold it: right and bottom lie just outside it.
struct WinRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    static WinRect FromQRect(const QRect& r)
    {
        return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    bool operator==(const WinRect&) const = default;
};

// Value of each rectangle setting while no rectangle has been stored.
inline constexpr int kNoRectValue = -999;

inline const QString kTopLeft = QStringLiteral("TopLeft");
inline const QString kBottomLeft = QStringLiteral("BottomLeft");
inline const QString kTopRight = QStringLiteral("TopRight");
inline const QString kBottomRight = QStringLiteral("BottomRight");
inline const QString kAnyPlace = QStringLiteral("AnyPlace");

// The stored rectangle, normalised, when all four values are set and it meets the screen.
std::optional<WinRect> UsableStoredRect(const WinRect& stored, const WinRect& screen);

// Bottom-left default: a sixth of the screen high, a quarter of it (at least 270 pixels) wide.
WinRect DefaultRect(const WinRect& screen);

// "TopLeft", "BottomLeft", "TopRight", "BottomRight" when the window lies within 3 pixels of that
// corner (checked in that order), else "AnyPlace".
QString GetPositionName(const WinRect& window, const WinRect& screen);

// The window moved, same size, into the named corner; unchanged for any other name.
WinRect CornerRect(const WinRect& window, const QString& corner, const WinRect& screen);

// The window moved (and if need be shrunk) so that it lies inside the screen.
WinRect KeepInside(const WinRect& window, const WinRect& screen);

// The edges of a frameless window of the given size that a point within border pixels of them
// grabs; none elsewhere.
Qt::Edges ResizeEdgesAt(QPoint pos, QSize size, int border);

// start resized by moving the grabbed edges by delta, no smaller than minimum.
QRect ResizedGeometry(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum);

// Text alignment of a clock panel: the vertical values of the drawing flags; horizontally centred.
enum PanelAlignment
{
    kAlignTop = 0,
    kAlignVCenter = 4,
    kAlignBottom = 8
};

struct ChildLayout
{
    WinRect status;              // the status column
    WinRect time;                // the time line
    std::optional<WinRect> date; // the date line, when shown
};

// Where the children go in a client area of the given size.
ChildLayout LayoutForClient(QSize client, bool showDate);

// The point of the tile drawn at the client's top-left corner, so that one tile's corner lies at
// (W/2 - w/2, H/2 - h/2).
QPoint TileOffset(QSize client, QSize tile);

} // namespace horvane
