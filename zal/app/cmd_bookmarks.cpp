/*
 * Runs the bookmark commands. A bookmark can be saved for the current folder, the selected items
 * or every listed item. The bookmark manager can be opened. The nth bookmark opens either as a
 * folder in the browse view or as an item list in the edit view.
 */
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_dlg.h"
#include "zal/bookmarks/bookmark_dlg.h"
#include "zal/bookmarks/bookmark_index.h"
#include "zal/bookmarks/bookmark_manger_dlg.h"

namespace zal {

void CZALDlg::OnBookmarkItems(int mode, const QString& menuText)
{
    bookmarks::CBookmarkDlg dlg(mode, m_currentFolder, this);
    dlg.SetMenuText(menuText);
    // A current-directory bookmark carries only the folder passed to the dialog. The other modes
    // also pass item paths.
    if (mode != bookmarks::kModeCurrentDirectory) {
        const MainListModel* model = m_currentList->Model();
        QStringList paths;
        // The selected-items mode takes only the selected rows; any other mode takes every row of
        // the current list.
        if (mode == bookmarks::kModeSelectedItems) {
            for (int row : m_currentList->SelectedRows())
                paths.append(model->Row(row).item.path);
        } else {
            for (const ObjectRow& row : model->Rows())
                paths.append(row.item.path);
        }
        dlg.SetItemPaths(paths);
    }
    dlg.exec();
}

void CZALDlg::OnBookmarkManager()
{
    bookmarks::CBookmarkMangerDlg dlg(this);
    dlg.exec();
}

void CZALDlg::OnOpenBookmark(int n)
{
    const bookmarks::BookmarkIndex& index = bookmarks::TheBookmarkIndex();
    // An index outside the bookmark count is ignored.
    if (n < 0 || n >= index.Count())
        return;
    const bookmarks::OpenedBookmark bookmark = bookmarks::ReadBookmark(index.File(), n);
    // The view is switched first: switching refreshes the list it shows, which would otherwise
    // replace the fill started here.
    if (bookmark.mode == bookmarks::kModeCurrentDirectory) {
        SwitchView(kBrowseMode);
        OpenFolder(bookmark.paths);
        return;
    }
    // Painting stays off while the edit list is cleared, shown and refilled, so it is drawn once,
    // with its new items.
    m_editList->setUpdatesEnabled(false);
    m_editList->ClearRows();
    SwitchView(kEditMode);
    m_editList->AddPaths(bookmarks::SplitItemPaths(bookmark.paths), false);
    m_editList->setUpdatesEnabled(true);
}

} // namespace zal
