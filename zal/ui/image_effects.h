#pragma once

#include <QImage>

namespace zal::ui {

// The icon of a disabled button: every pixel grey (0.299 R + 0.587 G + 0.114 B) with its alpha
// multiplied by 0.6.
QImage DisabledLook(const QImage& image);

// The icon of a hot button: each colour channel c in 0..1 becomes c^0.6, which brightens it.
QImage HotLook(const QImage& image);

} // namespace zal::ui
