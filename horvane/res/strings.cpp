/*
 * Maps string numbers to texts; only IDS_APP_TITLE is known, and every other number gives an empty
 * QString.
 */
#include "horvane/res/strings.h"

#include "horvane/res/resource_ids.h"

namespace horvane::res {

QString LoadString(int id)
{
    switch (id) {
    case IDS_APP_TITLE:
        return QStringLiteral("網路校時程式 Horvane");
    default:
        return {};
    }
}

} // namespace horvane::res
