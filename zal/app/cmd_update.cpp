#include "zal/app/logging.h"
#include "zal/app/zal_dlg.h"

namespace zal {

void CZALDlg::OnCheckForUpdates()
{
    qCWarning(lcApp) << "OnCheckForUpdates: not yet available";
}

} // namespace zal
