#pragma once

#include <QPixmap>

namespace horvane::query {

// Status icon 0..9 (see query_status.h), 16 x 16, drawn in code and kept once drawn.
const QPixmap& StatusIconPixmap(int icon);

} // namespace horvane::query
