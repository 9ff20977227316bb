#include "zal/app/logging.h"
#include "zal/app/zal_dlg.h"

namespace zal {

void CZALDlg::OnInheritancePermissions()
{
    qCWarning(lcApp) << "OnInheritancePermissions: not yet available";
}

void CZALDlg::OnReplaceChildPermissions()
{
    qCWarning(lcApp) << "OnReplaceChildPermissions: not yet available";
}

} // namespace zal
