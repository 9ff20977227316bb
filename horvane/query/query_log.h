#pragma once

#include <QLoggingCategory>

// horvane.query: every message the engine shows (info), each step and each query's T1..T4 and
// offset (debug). Off unless QT_LOGGING_RULES turns it on.
Q_DECLARE_LOGGING_CATEGORY(lcHorvaneQuery)
