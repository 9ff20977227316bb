#include "zal/app/logging.h"
#include "zal/app/zal_dlg.h"

namespace zal {

void CZALDlg::OnBookmarkItems(int mode, const QString& menuText)
{
    Q_UNUSED(mode);
    Q_UNUSED(menuText);
    qCWarning(lcApp) << "OnBookmarkItems: not yet available";
}

void CZALDlg::OnBookmarkManager()
{
    qCWarning(lcApp) << "OnBookmarkManager: not yet available";
}

void CZALDlg::OnOpenBookmark(int n)
{
    Q_UNUSED(n);
    qCWarning(lcApp) << "OnOpenBookmark: not yet available";
}

} // namespace zal
