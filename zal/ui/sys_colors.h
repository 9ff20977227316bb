#pragma once

#include <QColor>

class QWidget;

namespace zal::ui {

// The system colours the drawing code names, taken from the application's palette.
enum class SysColor
{
    BtnFace,       // face of buttons and dialogs
    BtnText,       // text on buttons
    BtnHighlight,  // lit edge of 3-D elements
    BtnShadow,     // shaded edge of 3-D elements
    GrayText,      // disabled text
    Highlight,     // selection background
    HighlightText, // text on the selection
    Menu,          // menu background
    Window,        // background of lists and edit fields
    WindowText,    // text in lists and edit fields
};

// The colour from `widget`'s palette, or the application's palette when `widget` is null.
QColor GetSysColor(SysColor which, const QWidget* widget = nullptr);

} // namespace zal::ui
