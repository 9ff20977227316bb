/*
 * Maps each SysColor to a palette role. Every role is read from the Active group except GrayText,
 * which is disabled Text.
 */
#include "zal/ui/sys_colors.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace zal::ui {

QColor GetSysColor(SysColor which, const QWidget* widget)
{
    // The widget's palette is used so that per-widget palette changes show; the application's
    // palette is used when there is no widget.
    const QPalette pal = widget ? widget->palette() : QApplication::palette();
    switch (which) {
    case SysColor::BtnFace:
        return pal.color(QPalette::Active, QPalette::Button);
    case SysColor::BtnText:
        return pal.color(QPalette::Active, QPalette::ButtonText);
    case SysColor::BtnHighlight:
        return pal.color(QPalette::Active, QPalette::Light);
    case SysColor::BtnShadow:
        return pal.color(QPalette::Active, QPalette::Dark);
    case SysColor::GrayText:
        return pal.color(QPalette::Disabled, QPalette::Text);
    case SysColor::Highlight:
        return pal.color(QPalette::Active, QPalette::Highlight);
    case SysColor::HighlightText:
        return pal.color(QPalette::Active, QPalette::HighlightedText);
    case SysColor::Menu:
        return pal.color(QPalette::Active, QPalette::Window);
    case SysColor::Window:
        return pal.color(QPalette::Active, QPalette::Base);
    case SysColor::WindowText:
        return pal.color(QPalette::Active, QPalette::Text);
    }
    // This is reached only for a value outside the enum and gives an invalid QColor.
    return {};
}

} // namespace zal::ui
