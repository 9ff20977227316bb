/*
 * Computes pixel geometry for the main window. This covers three toolbar arrangements derived from
 * the designed button rectangles, the choice among them by window width, and widths that fit the
 * captions into the available room. It also places the lists, the address bar and the bottom
 * strip. Everything is pure arithmetic on rectangles and sizes. Callers pick an arrangement with
 * ChooseArrangement and look it up in a constructed ToolbarArrangements.
 */
#include "zal/app/main_layout.h"

#include <algorithm>

namespace zal {

ToolbarArrangements::ToolbarArrangements(const Rects& r0)
{
    m_rects[0] = r0;
    // The height of button 0 is the side of a square button.
    const int d = r0[0].height();

    Rects r1 = r0;
    // Button 0 becomes a square and every later button moves left by what it lost. With a width of
    // 120 and a height of 44, they move 76 pixels.
    const int shift = r0[0].width() - d;
    r1[0].setWidth(d);
    for (int k = 1; k < kButtons; ++k)
        r1[k].translate(-shift, 0);
    r1[4].setWidth(d);
    // Button 5 moves left again by the width button 4 loses, on top of the first shift.
    r1[5].translate(-(r0[4].width() - d), 0);
    r1[5].setWidth(d);
    m_rects[1] = r1;

    Rects r2;
    // Squares placed edge to edge from button 0's left with no separator gaps; each keeps its own
    // top and bottom. With a left of 2 and a side of 44, button 1 spans x 46 to 89.
    for (int k = 0; k < kButtons; ++k)
        r2[k] = QRect(QPoint(r0[0].left() + k * d, r0[k].top()),
                      QPoint(r0[0].left() + (k + 1) * d - 1, r0[k].bottom()));
    m_rects[2] = r2;
}

int ToolbarArrangements::ChooseArrangement(int windowWidth)
{
    // A window of 751 or more gives 0, 571 to 750 gives 1, and 570 or less gives 2.
    if (windowWidth > 750)
        return 0;
    if (windowWidth > 570)
        return 1;
    return 2;
}

bool ToolbarArrangements::CaptionShown(int arrangement, int button)
{
    if (arrangement == 0)
        return true;
    if (arrangement == 1)
        return button >= 1 && button <= 3;
    return false;
}

MainLayout MainLayout::Compute(QSize client, int h, int nonNtfsWidth)
{
    const int w = client.width();
    // b is the last row above the 25-pixel bottom strip; the strip's controls are 24 high. With a
    // height of 600, b is 575 and the strip runs from 576 to 599.
    const int b = client.height() - 25;
    const int strip = client.height() - b - 1;
    MainLayout l;
    // With a toolbar height of 48 and b of 575, the edit list starts at y 49 and is 526 high. The
    // browse list starts 36 lower, below the back button and address bar.
    l.editList = QRect(0, h + 1, w, b - (h + 1));
    l.back = QRect(0, h + 1, 30, 35);
    l.addressBar = QRect(30, h + 8, w - 35, client.height());
    l.browseList = QRect(0, h + 37, w, b - (h + 37));
    l.menuButton = QRect(0, b + 1, 25, strip);
    l.clipboardButton = QRect(30, b + 1, 25, strip);
    // Narrower indicator widths are raised to 125.
    nonNtfsWidth = std::max(nonNtfsWidth, 125);
    l.nonNtfsButton = QRect(55, b + 1, nonNtfsWidth, strip);
    // Without a gap the status text would touch a wider indicator.
    const int statusLeft = nonNtfsWidth == 125 ? 180 : 55 + nonNtfsWidth + 6;
    // An indicator 150 wide puts the status text at 211; the default width 125 puts it at 180,
    // right where the indicator ends.
    l.status = QRect(statusLeft, b + 1, w - statusLeft - 5, strip);
    return l;
}

ToolbarArrangements::Rects DesignedToolbarRects(const std::array<int, 6>& kWidths)
{
    constexpr int kTop = 2;
    constexpr int kHeight = 44;
    ToolbarArrangements::Rects r;
    int x = 2;
    for (int k = 0; k < ToolbarArrangements::kButtons; ++k) {
        r[k] = QRect(x, kTop, kWidths[k], kHeight);
        // A 25-pixel gap follows buttons 0 and 3. Widths of 100 each put the buttons at 2, 127,
        // 227, 327, 452 and 552.
        x += kWidths[k] + ((k == 0 || k == 3) ? 25 : 0);
    }
    return r;
}

std::array<int, 6> FitToolbarWidths(const std::array<int, 6>& natural, int arrangement, int room)
{
    constexpr int kSquare = 44;
    std::array<int, 6> widths = natural;
    int captioned = 0;
    int squares = 0;
    for (int k = 0; k < ToolbarArrangements::kButtons; ++k) {
        // Every width is raised to at least 44. Buttons without a caption count as exactly 44.
        widths[k] = std::max(natural[k], kSquare);
        if (ToolbarArrangements::CaptionShown(arrangement, k))
            captioned += widths[k];
        else
            squares += kSquare;
    }
    const int available = room - squares;
    // If the captions fit, or none are shown, the raised widths are returned unchanged.
    if (captioned <= available || captioned == 0)
        return widths;
    for (int k = 0; k < ToolbarArrangements::kButtons; ++k)
        if (ToolbarArrangements::CaptionShown(arrangement, k))
            widths[k] = std::max(kSquare, int(qint64(widths[k]) * available / captioned));
    return widths;
}

int ToolbarRoom(int clientWidth)
{
    // Subtracts the 2-pixel margins at both ends and the two 25-pixel separator gaps; a client
    // width of 800 gives 746.
    return clientWidth - 2 - 2 * 25 - 2;
}

} // namespace zal
