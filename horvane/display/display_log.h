#pragma once

#include <QLoggingCategory>

// Steps and notices of the clock window, its menus and dialogs.
Q_DECLARE_LOGGING_CATEGORY(lcHorvaneDisplay)
