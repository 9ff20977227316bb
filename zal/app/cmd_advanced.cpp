#include "zal/app/logging.h"
#include "zal/app/zal_dlg.h"

namespace zal {

void CZALDlg::OnAdvanced()
{
    qCWarning(lcApp) << "OnAdvanced: not yet available";
}

} // namespace zal
