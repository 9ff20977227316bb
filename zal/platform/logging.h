#pragma once

#include <QLoggingCategory>

namespace zal {

// "zal.security": descriptors read and written, look-ups, privilege changes (debug), and every
// failure the engine reports.
Q_DECLARE_LOGGING_CATEGORY(lcSecurity)

} // namespace zal
