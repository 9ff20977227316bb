/*
 * A proxy style that hands the sizing and painting of one CPNGMenu's popups to that menu and
 * passes every other widget and element to the base style. OurMenu gates each override: a widget
 * is handled only when it is a QMenu the CPNGMenu owns through its parent chain. Item sizes come
 * from MeasureItem, item painting from DrawItem and panel painting from DrawBackground. Frame
 * metrics and two style hints are fixed for owned menus.
 */
#include "zal/ui/png_menu_style.h"

#include "zal/ui/png_menu.h"
#include "zal/ui/ui_environment.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace zal::ui {

// Whether the menus are themed is read once here and chooses the frame metrics below.
PngMenuStyle::PngMenuStyle(const CPNGMenu* menu) : menu_(menu), themed_(ThemedMenus()) {}

const QMenu* PngMenuStyle::OurMenu(const QWidget* widget) const
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    // Non-menu widgets and other owners' menus give null, and the base style handles them.
    return menu && menu_->Owns(menu) ? menu : nullptr;
}

QSize PngMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const
{
    const QMenu* menu = OurMenu(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !menu || !item)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    // The option does not name its action: find it by the label the menu gave it.
    for (const QAction* action : menu->actions()) {
        // The first action that agrees on being a separator and, for other items, on its label is
        // taken; among duplicate labels in one menu the first wins, and every separator matches
        // the first one.
        const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
        if (action->isSeparator() == separator && (separator || action->text() == item->text))
            return menu_->MeasureItem(action, menu->fontMetrics());
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void PngMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    const QMenu* menu = OurMenu(widget);
    if (menu && element == CE_MenuItem) {
        // The action is found at the centre of the option's rect; if none is there, nothing is
        // drawn and the base drawing is still skipped.
        if (const QAction* action = menu->actionAt(option->rect.center()))
            menu_->DrawItem(*painter, menu, action, option->rect, option->state & State_Selected);
        return;
    }
    if (menu && element == CE_MenuEmptyArea)
        return; // the panel already covers it
    QProxyStyle::drawControl(element, option, painter, widget);
}

void PngMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    const QMenu* menu = OurMenu(widget);
    if (menu && element == PE_PanelMenu) {
        menu_->DrawBackground(*painter, menu, option->rect);
        return;
    }
    if (menu && element == PE_FrameMenu)
        return; // drawn with the background
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int PngMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const
{
    if (OurMenu(widget)) {
        // Themed: a 1-pixel border and 2 pixels of padding; classic: a 2-pixel raised edge and
        // 1 pixel of padding.
        switch (metric) {
        case PM_MenuPanelWidth:
            // Themed menus get a 1-pixel border; classic menus get a 2-pixel raised edge.
            return themed_ ? 1 : 2;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return themed_ ? 2 : 1;
        case PM_MenuDesktopFrameWidth:
            // No extra frame around owned menus.
            return 0;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int PngMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (OurMenu(widget)) {
        switch (hint) {
        case SH_Menu_AllowActiveAndDisabled: // disabled items still show the selection
            return 1;
        case SH_Menu_FillScreenWithScroll:
            // Owned menus do not stretch to the full screen height when they scroll.
            return 0;
        default:
            break;
        }
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace zal::ui
