#include "zal/ui/dialog_units.h"

#include <QApplication>
#include <QFontMetrics>

namespace zal::ui {

QFont DialogFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(8);
    return font;
}

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // Average width of the 52 letters, rounded, as the system computes its base unit.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = qMax(1, (letters / 26 + 1) / 2);
    baseY_ = qMax(1, metrics.height());
}

} // namespace zal::ui
