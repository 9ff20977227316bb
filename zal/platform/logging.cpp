#include "zal/platform/logging.h"

namespace zal {

Q_LOGGING_CATEGORY(lcSecurity, "zal.security", QtCriticalMsg)

} // namespace zal
