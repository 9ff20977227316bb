/*
 * Defines the zal.app log category; messages below warnings are off by default.
 */
#include "zal/app/logging.h"

Q_LOGGING_CATEGORY(lcApp, "zal.app", QtWarningMsg)
