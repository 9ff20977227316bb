#pragma once

#include <QtGlobal>

namespace zal::bulk {

// How the descendants of a folder are rewritten by the tree apply.
enum ChildApplyMode : quint8
{
    kChildApplyNone = 0,    // nothing chosen (dialog cancelled)
    kChildApplyInherit = 1, // explicit entries dropped, inheritance from the new parent restored
    kChildApplyCopy = 2,    // the folder's own DACL and its control bits written onto every one
};

} // namespace zal::bulk
