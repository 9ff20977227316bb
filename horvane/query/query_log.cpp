/*
 * Defines the horvane.query logging category; by default only warnings and more severe messages
 * are enabled.
 */
#include "horvane/query/query_log.h"

Q_LOGGING_CATEGORY(lcHorvaneQuery, "horvane.query", QtWarningMsg)
