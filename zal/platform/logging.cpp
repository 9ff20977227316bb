/*
 * Defines the two categories declared in the header, each enabled only for critical messages by
 * default.
 */
#include "zal/platform/logging.h"

namespace zal {

Q_LOGGING_CATEGORY(lcSecurity, "zal.security", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcAccounts, "zal.accounts", QtCriticalMsg)

} // namespace zal
