/*
 * Opens the advanced security dialog for the one item selected in the current list. It also passes
 * the dialog's child-apply message on to the bulk progress code.
 */
#include "zal/app/cmd_advanced.h"

#include "zal/advanced/advanced_dlg.h"
#include "zal/app/logging.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_dlg.h"
#include "zal/bulk/progress_dlg.h"
#include "zal/res/string_table.h"

#include <optional>

namespace zal {

void CZALDlg::OnAdvanced()
{
    CMainList* list = CurrentList();
    if (!list)
        return;
    const QList<int> rows = list->SelectedRows();
    // No selection and a multiple selection are both refused.
    if (rows.size() != 1) {
        ShowError(StringId::SelectOnlyOne);
        return;
    }
    const QString path = list->Model()->Row(rows.first()).item.path;
    // Only items on NTFS volumes get the dialog.
    if (!IsNtfsVolume(path)) {
        ShowError(StringId::OnlyNtfs);
        return;
    }
    qCDebug(lcApp) << "advanced security settings for" << path;
    {
        CAdvancedDlg dialog(path, std::nullopt, true, this);
        dialog.exec();
    }
    // The dialog's scope has ended here, so the refreshed rows show whatever its Apply wrote.
    list->RefreshSelectedRows();
}

bool HandleAdvancedChildApply(QEvent* event)
{
    return bulk::HandleStartChildApply(event);
}

} // namespace zal
