// The engine library is used without a window (tests, tools): linking it must not pull in Qt's
// widgets. Qt6::Widgets defines QT_WIDGETS_LIB for everything that links it.
#include "horvane/query/time_check_engine.h"

#include <gtest/gtest.h>

#ifdef QT_WIDGETS_LIB
#error "horvane_query links Qt Widgets"
#endif

TEST(EngineLibrary, BuildsWithoutWidgets)
{
    SUCCEED();
}
