#pragma once

#include <QIcon>
#include <QPixmap>

// Horvane's pictures, drawn as SVG (horvane/res/images) and rendered when first asked for.
namespace horvane::res {

// A bitmap resource at its drawn size; a null pixmap for an unknown number.
QPixmap LoadBitmap(int id);

// An icon resource with renderings at 16, 24, 32, 48 and 64 pixels; a null icon for an unknown
// number.
QIcon LoadIcon(int id);

// One rendering of an icon resource at size x size pixels.
QPixmap LoadIconPixmap(int id, int size);

} // namespace horvane::res
