/*
 * Geometry for the clock window. It checks a stored rectangle against the screen, gives the
 * default place, and names and snaps to screen corners. It also keeps the window on screen, lays
 * out the child panels, offsets a background tile and handles the border-drag resize. Each
 * function takes rectangles and sizes and returns new ones without touching any window.
 */
#include "horvane/display/window_geometry.h"

#include <algorithm>

namespace horvane {

std::optional<WinRect> UsableStoredRect(const WinRect& stored, const WinRect& screen)
{
    // Any side holding kNoRectValue means there is no stored rectangle.
    if (stored.left == kNoRectValue || stored.top == kNoRectValue || stored.right == kNoRectValue ||
        stored.bottom == kNoRectValue)
        return std::nullopt;
    WinRect r{std::min(stored.left, stored.right), std::min(stored.top, stored.bottom),
              std::max(stored.left, stored.right), std::max(stored.top, stored.bottom)};
    // Swapped sides are put in order first. The rectangle must then have area and overlap the
    // screen, so one lying wholly off screen is dropped.
    const bool meets = r.Width() > 0 && r.Height() > 0 && r.left < screen.right &&
                       screen.left < r.right && r.top < screen.bottom && screen.top < r.bottom;
    if (!meets)
        return std::nullopt;
    return r;
}

WinRect DefaultRect(const WinRect& screen)
{
    const int w = screen.Width();
    const int h = screen.Height();
    // Bottom-left, a sixth of the height tall and a quarter of the width wide, but at least 270
    // wide. A 1920x1080 screen gives 0,900 to 480,1080.
    return {screen.left, screen.top + h - h / 6, screen.left + std::max(w / 4, 270),
            screen.top + h};
}

QString GetPositionName(const WinRect& window, const WinRect& screen)
{
    // A side within 3 pixels of the screen's side counts as touching. The corners are checked in
    // the order top-left, bottom-left, top-right, bottom-right, so a window that fills the screen
    // is "TopLeft".
    const bool nearLeft = window.left <= screen.left + 3;
    const bool nearTop = window.top <= screen.top + 3;
    const bool nearRight = window.right >= screen.right - 3;
    const bool nearBottom = window.bottom >= screen.bottom - 3;
    if (nearLeft && nearTop)
        return kTopLeft;
    if (nearLeft && nearBottom)
        return kBottomLeft;
    if (nearRight && nearTop)
        return kTopRight;
    if (nearRight && nearBottom)
        return kBottomRight;
    return kAnyPlace;
}

WinRect CornerRect(const WinRect& window, const QString& corner, const WinRect& screen)
{
    const int w = window.Width();
    const int h = window.Height();
    int left = window.left;
    int top = window.top;
    // A name that is not a corner leaves the window where it is; the size never changes.
    if (corner == kTopLeft) {
        left = screen.left;
        top = screen.top;
    } else if (corner == kBottomLeft) {
        left = screen.left;
        top = screen.bottom - h;
    } else if (corner == kTopRight) {
        left = screen.right - w;
        top = screen.top;
    } else if (corner == kBottomRight) {
        left = screen.right - w;
        top = screen.bottom - h;
    }
    return {left, top, left + w, top + h};
}

ChildLayout LayoutForClient(QSize client, bool showDate)
{
    // The text area leaves room for the status column on the left.
    WinRect r{3, 3, client.width() - 3, client.height() - 3};
    r.left += 16;
    r.right -= 8;

    ChildLayout layout;
    // For a 300x100 client with the date shown, the text area is 19,3 to 289,97 and the status
    // column 1,7 to 19,97. The time gets 19,3 to 289,59 (split 3 + 282/5) and the date 19,60 to
    // 289,97.
    layout.status = {1, r.bottom - 90, 1 + 18, r.bottom};
    if (showDate) {
        const int split = r.top + (3 * (r.bottom - r.top)) / 5;
        layout.time = {r.left, r.top, r.right, split};
        layout.date = WinRect{r.left, split + 1, r.right, r.bottom};
    } else {
        layout.time = r;
    }
    return layout;
}

QPoint TileOffset(QSize client, QSize tile)
{
    if (tile.isEmpty())
        return {};
    const int x0 = client.width() / 2 - tile.width() / 2;
    const int y0 = client.height() / 2 - tile.height() / 2;
    // Keeps the remainder in 0..m-1 even when v is negative. With a 100x100 client and a 30x30
    // tile, x0 is 35 and the offset is 25 on each axis.
    auto wrap = [](int v, int m) { return ((v % m) + m) % m; };
    return {wrap(-x0, tile.width()), wrap(-y0, tile.height())};
}

WinRect KeepInside(const WinRect& window, const WinRect& screen)
{
    // The window first shrinks to the screen's size, which keeps the clamp bounds in order, and
    // then its corner is pulled inside.
    const int width = std::min(window.Width(), screen.Width());
    const int height = std::min(window.Height(), screen.Height());
    const int left = std::clamp(window.left, screen.left, screen.right - width);
    const int top = std::clamp(window.top, screen.top, screen.bottom - height);
    return {left, top, left + width, top + height};
}

Qt::Edges ResizeEdgesAt(QPoint pos, QSize size, int border)
{
    Qt::Edges edges;
    if (border <= 0 || pos.x() < 0 || pos.y() < 0 || pos.x() >= size.width() ||
        pos.y() >= size.height())
        return edges;
    // When the border is wider than half the size, left and top take precedence over right and
    // bottom.
    if (pos.x() < border)
        edges |= Qt::LeftEdge;
    else if (pos.x() >= size.width() - border)
        edges |= Qt::RightEdge;
    if (pos.y() < border)
        edges |= Qt::TopEdge;
    else if (pos.y() >= size.height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

QRect ResizedGeometry(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum)
{
    int left = start.left();
    int top = start.top();
    // Right and bottom are computed as left + width and top + height, not with QRect::right(),
    // which is one less.
    int right = start.left() + start.width();
    int bottom = start.top() + start.height();
    if (edges & Qt::LeftEdge)
        left = std::min(left + delta.x(), right - minimum.width());
    if (edges & Qt::RightEdge)
        right = std::max(right + delta.x(), left + minimum.width());
    if (edges & Qt::TopEdge)
        top = std::min(top + delta.y(), bottom - minimum.height());
    if (edges & Qt::BottomEdge)
        bottom = std::max(bottom + delta.y(), top + minimum.height());
    return QRect(left, top, right - left, bottom - top);
}

} // namespace horvane
