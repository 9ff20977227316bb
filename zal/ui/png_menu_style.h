#pragma once

#include <QProxyStyle>

class QMenu;

namespace zal::ui {

class CPNGMenu;

// Style of the popups of one CPNGMenu: item sizes and all drawing come from the menu; everything
// else is the application's style.
class PngMenuStyle : public QProxyStyle
{
public:
    explicit PngMenuStyle(const CPNGMenu* menu);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    const QMenu* OurMenu(const QWidget* widget) const;

    const CPNGMenu* menu_;
    bool themed_;
};

} // namespace zal::ui
