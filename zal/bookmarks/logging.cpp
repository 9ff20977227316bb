/*
 * Defines the zal.bookmarks logging category; messages below warning level are off unless enabled.
 */
#include "zal/bookmarks/logging.h"

Q_LOGGING_CATEGORY(lcBookmarks, "zal.bookmarks", QtWarningMsg)
