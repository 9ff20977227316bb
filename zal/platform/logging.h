#pragma once

#include <QLoggingCategory>

namespace zal {

// "zal.security": descriptors read and written, look-ups, privilege changes (debug), and every
// failure the engine reports. Silent by default; QT_LOGGING_RULES="zal.security.debug=true" shows
// everything.
Q_DECLARE_LOGGING_CATEGORY(lcSecurity)

// "zal.accounts": the accounts of Windows installations found on mounted volumes, and why a
// hive added none.
Q_DECLARE_LOGGING_CATEGORY(lcAccounts)

} // namespace zal
