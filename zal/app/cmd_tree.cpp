/*
 * Runs two bulk permission commands on the current list's selection. OnInheritancePermissions
 * copies the selected rows and resets inheritance on each one in a worker thread while a modal
 * wait dialog runs. Each refreshed row is posted back to the list's thread, and the worker closes
 * the dialog. The thread is joined before the list repaints. OnReplaceChildPermissions asks for a
 * mode, lets a progress dialog rewrite the tree under one folder, logs how many items failed and
 * refreshes every row.
 */
#include "zal/app/logging.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_dlg.h"
#include "zal/bulk/inheritance_reset.h"
#include "zal/bulk/progress_dlg.h"
#include "zal/bulk/replace_child_permissions_dlg.h"
#include "zal/bulk/working_tip_dlg.h"
#include "zal/platform/volumes.h"

#include <QFileInfo>
#include <QMetaObject>
#include <chrono>
#include <thread>

namespace zal {

void CZALDlg::OnInheritancePermissions()
{
    CMainList* list = CurrentList();
    struct Item
    {
        int row;
        ObjectRow data;
    };
    // Copied before the worker starts: the worker reads nothing the list owns.
    QList<Item> items;
    for (int row : list->SelectedRows())
        items.append({row, list->Model()->Row(row)});
    // Each posted update carries this generation, taken before any work, together with the row's
    // original index.
    const quint64 generation = list->Model()->generation();
    const RowContext context = list->Context();

    bulk::CWorkingTipDlg wait(true);
    // Repainting stays off until the worker has been joined, then resumes with one full viewport
    // update.
    list->setUpdatesEnabled(false);
    // Items are captured by value and the lambda is mutable so RefreshRowData can change the
    // copies. The wait dialog is captured by reference, which holds only because the thread is
    // joined before the dialog goes out of scope.
    std::thread worker([&wait, list, items, generation, context]() mutable {
        // No work starts until IsShownForWorker returns true, checked in 10 ms steps. PostClose is
        // therefore reached only after that.
        while (!wait.IsShownForWorker())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (Item& item : items) {
            const QString& path = item.data.item.path;
            // Mount points are skipped without asking, unlike in OnQuickSet.
            if (volumes::isMountPoint(path))
                continue;
            bulk::ResetInheritance(path);
            // The refresh runs on the worker thread against the copied row, not the model.
            RefreshRowData(&item.data, false, context);
            // The update is queued to the list's thread. The lambda copies the item, so each
            // queued call keeps its own row index and data.
            QMetaObject::invokeMethod(
                list,
                [list, generation, item] {
                    list->Model()->UpdateRow(generation, item.row, item.data);
                },
                Qt::QueuedConnection);
        }
        wait.PostClose();
    });
    wait.exec();
    // PostClose is the worker's last step, so once exec returns the join waits only for the thread
    // to finish.
    worker.join();
    list->setUpdatesEnabled(true);
    list->viewport()->update();
}

void CZALDlg::OnReplaceChildPermissions()
{
    CMainList* list = CurrentList();
    const QList<int> rows = list->SelectedRows();
    // Only the first selected row is used. Nothing happens when no row is selected or that row is
    // not a folder.
    if (rows.isEmpty())
        return;
    const QString path = list->Model()->Row(rows.first()).item.path;
    if (!QFileInfo(path).isDir())
        return;

    bulk::CReplaceChildPermissionsDlg choice(this);
    // A cancelled dialog and the "none" mode both leave the tree untouched.
    if (choice.exec() != QDialog::Accepted || choice.Mode() == bulk::kChildApplyNone)
        return;
    bulk::CProgressDlg progress(this);
    progress.SetRoot(path);
    progress.SetMode(choice.Mode());
    // The worker is started before exec, so the rewrite runs while the dialog's event loop is
    // running.
    progress.StartWorker();
    progress.exec();
    qCDebug(lcApp) << "children of" << path << "rewritten;" << progress.Failed() << "not written";
    // Rows of the list may lie inside the tree.
    list->RefreshAllRows(false);
}

} // namespace zal
