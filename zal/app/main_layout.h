#pragma once

#include <QRect>
#include <QSize>
#include <array>

namespace zal {

// The toolbar's three arrangements: 0 all captions, 1 "Add", "Change Owner" and "Advanced" as
// squares, 2 six squares side by side.
class ToolbarArrangements
{
public:
    static constexpr int kButtons = 6;
    using Rects = std::array<QRect, kButtons>;

    // From the buttons' designed positions (client pixels).
    explicit ToolbarArrangements(const Rects& designed);

    const Rects& Arrangement(int n) const { return m_rects.at(n); }
    // By the width of the whole window (outer rectangle).
    static int ChooseArrangement(int windowWidth);
    // Whether button k shows its caption in arrangement n.
    static bool CaptionShown(int arrangement, int button);
    static bool SeparatorsShown(int arrangement) { return arrangement != 2; }

private:
    std::array<Rects, 3> m_rects;
};

// Positions of the controls below the toolbar for a client size; H is the toolbar buttons'
// height, the bottom strip is 25 pixels.
struct MainLayout
{
    QRect editList;
    QRect back;
    QRect addressBar;
    QRect browseList;
    QRect menuButton;
    QRect clipboardButton;
    QRect nonNtfsButton;
    QRect status;

    // nonNtfsWidth: the "Non-NTFS Volume" indicator's width (at least 125); the status text
    // starts after it.
    static MainLayout Compute(QSize client, int toolbarHeight, int nonNtfsWidth = 125);
};

// The buttons' designed places in pixels: 44 high, side by side with the given widths, a 25-pixel
// gap after "Add Files or Folders" and after "Deny Access" for the separators.
ToolbarArrangements::Rects DesignedToolbarRects(const std::array<int, 6>& widths);

// Widths for DesignedToolbarRects so that `arrangement` fits `room` pixels of client width: the
// buttons that show their captions get their natural widths when these fit, and are narrowed
// together (not below a square) only by what does not fit.
std::array<int, 6> FitToolbarWidths(const std::array<int, 6>& natural, int arrangement, int room);

// Client width the six buttons and the two separator gaps may use.
int ToolbarRoom(int clientWidth);

} // namespace zal
