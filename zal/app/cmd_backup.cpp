#include "zal/app/logging.h"
#include "zal/app/zal_dlg.h"

namespace zal {

void CZALDlg::OnCreateBackup()
{
    qCWarning(lcApp) << "OnCreateBackup: not yet available";
}

void CZALDlg::OnRestoreBackup()
{
    qCWarning(lcApp) << "OnRestoreBackup: not yet available";
}

void CZALDlg::OnResetDefaults()
{
    qCWarning(lcApp) << "OnResetDefaults: not yet available";
}

} // namespace zal
