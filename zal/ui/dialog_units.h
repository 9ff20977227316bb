#pragma once

#include <QFont>
#include <QRect>

namespace zal::ui {

// The font dialog templates are laid out in ("MS Shell Dlg", 8 points): the application's font
// family at 8 points.
QFont DialogFont();

// Converts dialog units to pixels with the metrics of a dialog's font, as the system does: a
// horizontal unit is a quarter of the average character width, a vertical unit an eighth of the
// character height.
class DialogUnits
{
public:
    explicit DialogUnits(const QFont& font = DialogFont());

    int X(int units) const { return units * baseX_ / 4; }
    int Y(int units) const { return units * baseY_ / 8; }
    QRect Rect(int x, int y, int width, int height) const
    {
        return {X(x), Y(y), X(width), Y(height)};
    }
    QSize Size(int width, int height) const { return {X(width), Y(height)}; }

    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }

private:
    int baseX_;
    int baseY_;
};

} // namespace zal::ui
