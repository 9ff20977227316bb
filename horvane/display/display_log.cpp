/*
 * Defines the category; by default only warnings and above are printed.
 */
#include "horvane/display/display_log.h"

Q_LOGGING_CATEGORY(lcHorvaneDisplay, "horvane.display", QtWarningMsg)
