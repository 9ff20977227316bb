// The command table of the main window: buttons, menu items and keys end in these functions.
#include "zal/app/file_manager_properties.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/bulk/quick_set_options_dlg.h"
#include "zal/platform/volumes.h"
#include "zal/res/menu_158.h"
#include "zal/res/string_table.h"
#include "zal/security/account_names.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/ownership.h"
#include "zal/security/security_clipboard.h"
#include "zal/ui/about_dlg.h"
#include "zal/ui/file_and_folder_dialog.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/qor_ex_button.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/show_popup_menu.h"
#include "zal/ui/trustee_menu.h"
#include "zal/ui/ui_environment.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>

namespace zal {
namespace {

using namespace res;

// Numeric ids of the toolbar buttons and keys; OnCommand routes them next to the res command ids.
constexpr int kIdAddItems = 1006;
constexpr int kIdAllow = 1007;
constexpr int kIdReadOnly = 1008;
constexpr int kIdDeny = 1009;
constexpr int kIdAdvanced = 1010;
constexpr int kIdChangeOwner = 1016;
constexpr int kIdMainMenu = 1027;
constexpr int kStringRootQuestion = 188;

// The text of a command of menu 158 as the resource holds it (tab and shortcut label cut off).
QString MenuText(int id)
{
    // std::function lets the lambda call itself for submenus. The search is depth-first and stops
    // at the first command with the id.
    std::function<QString(const std::vector<MenuItemData>&)> find =
        [&](const std::vector<MenuItemData>& items) -> QString {
        for (const MenuItemData& item : items) {
            if (item.kind == MenuItemData::Kind::Command && item.id == id)
                return item.text.section(QLatin1Char('\t'), 0, 0).trimmed();
            if (item.kind == MenuItemData::Kind::Popup) {
                const QString text = find(item.items);
                // An empty result from a submenu counts as not found, so the search continues with
                // the following items.
                if (!text.isEmpty())
                    return text;
            }
        }
        return QString();
    };
    return find(Menu158());
}

// Keeps a list from repainting row by row while a command changes many rows.
class RedrawOff
{
public:
    // Used as a scoped const object, so repainting stays off through every continue and resumes
    // when the scope ends.
    explicit RedrawOff(QWidget* list) : m_list(list) { m_list->setUpdatesEnabled(false); }
    ~RedrawOff()
    {
        m_list->setUpdatesEnabled(true);
        // A single repaint replaces the row-by-row repaints suppressed meanwhile.
        m_list->update();
    }

private:
    QWidget* m_list;
};

} // namespace

void CZALDlg::PostCommand(int id)
{
    // Posting runs the command from the event loop after the current event has finished, not
    // inside the caller.
    QCoreApplication::postEvent(this, new ui::CommandEvent(id));
}

void CZALDlg::OnCommand(int id)
{
    // Only kCmdSendToEditView looks at which view is current.
    const bool edit = m_currentList == m_editList;
    switch (id) {
    case kIdAddItems:
    case kCmdAddItems:
        OnAddItems();
        return;
    case kIdAllow:
        OnQuickSet(QuickSetKind::Allow);
        return;
    case kIdReadOnly:
        OnQuickSet(QuickSetKind::ReadOnly);
        return;
    case kIdDeny:
        OnQuickSet(QuickSetKind::Deny);
        return;
    case kIdChangeOwner:
        OnChangeOwnerButton();
        return;
    case kCmdTrusteeAdvanced:
    case kCmdTrusteeAdministrators:
    case kCmdTrusteeEveryone:
    case kCmdTrusteeSystem:
    case kCmdTrusteeTrustedInstaller:
    case kCmdTrusteeCurrentUser: {
        // An empty trustee name leaves the owner unchanged.
        const QString trustee = ui::TrusteeFromCommand(id, this);
        if (!trustee.isEmpty())
            ChangeOwner(trustee);
        return;
    }
    case kIdAdvanced:
    case kCmdAdvanced:
        OnAdvanced();
        return;
    case kIdMainMenu:
        OnMainMenu();
        return;
    case kCmdCopySecurity:
        OnCopySecurity();
        return;
    case kCmdPasteSecurity:
        OnPasteSecurity();
        return;
    case kCmdNullDacl:
        OnClearDacl(true);
        return;
    case kCmdEmptyDacl:
        OnClearDacl(false);
        return;
    case kCmdInheritance:
        OnInheritancePermissions();
        return;
    case kCmdReplaceChildren:
        OnReplaceChildPermissions();
        return;
    case kCmdProperties:
        OnProperties();
        return;
    case kCmdBookmarkSelected:
        // The bookmark commands differ only in the mode passed first (0, 1 or 2); the menu item's
        // text goes along as the second argument.
        OnBookmarkItems(0, MenuText(id));
        return;
    case kCmdBookmarkAll:
        OnBookmarkItems(1, MenuText(id));
        return;
    case kCmdBookmarkFolder:
        OnBookmarkItems(2, MenuText(id));
        return;
    case kCmdBookmarkManager:
        OnBookmarkManager();
        return;
    case kCmdAbout:
        OnAbout();
        return;
    case kCmdExit:
        close();
        return;
    case kCmdEditMode:
        SwitchView(kEditMode);
        return;
    case kCmdBrowseMode:
        SwitchView(kBrowseMode);
        return;
    case kCmdCreateBackup:
        OnCreateBackup();
        return;
    case kCmdRestoreBackup:
        OnRestoreBackup();
        return;
    case kCmdResetDefaults:
        OnResetDefaults();
        return;
    case kCmdRemoveFromList:
        OnRemoveFromList();
        return;
    case kCmdRefresh:
        Refresh();
        return;
    case kCmdOpen:
        m_currentList->OpenSelectedItems();
        return;
    case kCmdCheckUpdates:
        OnCheckForUpdates();
        return;
    case kCmdSendToEditView:
        if (!edit)
            OnSendToEditView();
        return;
    default:
        break;
    }
    // Ids outside the switch may be bookmark commands numbered from kCmdBookmarkFirst. With
    // kCmdBookmarkFirst + 2, bookmark 2 opens only when at least three bookmark names exist.
    const int n = id - kCmdBookmarkFirst;
    if (n >= 0 && n < ui::Environment().bookmarkNames.size())
        OnOpenBookmark(n);
}

// ---- items ------------------------------------------------------------------------------

void CZALDlg::OnAddItems()
{
    // Adding is possible only while the edit list is shown.
    if (m_currentList != m_editList)
        return;
    ui::CFileAndFolderDialog dialog(m_app->Settings.openPath, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString folder = dialog.Folder();
    // The folder is remembered before the NTFS check, so the next dialog opens there even when
    // this choice is refused.
    m_app->Settings.setOpenPath(folder);
    if (!IsNtfsVolume(folder)) {
        ShowError(StringId::OnlyNtfs);
        return;
    }
    // "/data" becomes "/data/" and "/" stays "/", so name "x" yields "/data/x" or "/x".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QStringList paths;
    for (const QString& name : dialog.Names())
        paths.append(prefix + name);
    // The selection is cleared first, so the old selection does not stay alongside the added rows.
    m_editList->clearSelection();
    m_editList->AddPaths(paths, false);
}

void CZALDlg::OnRemoveFromList()
{
    if (m_currentList == m_editList)
        m_editList->RemoveSelectedRows();
}

void CZALDlg::OnSendToEditView()
{
    QStringList paths;
    // Always reads the browse list. OnCommand skips this call while the edit list is current.
    for (int row : m_browseList->SelectedRows())
        paths.append(m_browseList->Model()->Row(row).item.path);
    if (!paths.isEmpty())
        m_editList->AddPaths(paths, false);
}

void CZALDlg::OnSelectAll()
{
    m_currentList->selectAll();
    // When nothing is current, row 0 becomes current with NoUpdate, which keeps the selection made
    // by selectAll.
    if (m_currentList->Model()->rowCount() > 0 && !m_currentList->currentIndex().isValid())
        m_currentList->selectionModel()->setCurrentIndex(m_currentList->Model()->index(0, 0),
                                                         QItemSelectionModel::NoUpdate);
    UpdateStatusText();
}

void CZALDlg::OnSwitchViewKey()
{
    SwitchView(m_currentList == m_editList ? kBrowseMode : kEditMode);
}

void CZALDlg::OnAbout()
{
    ui::CAboutDlg about(this);
    about.exec();
}

void CZALDlg::OnProperties()
{
    QStringList paths;
    for (int row : m_currentList->SelectedRows())
        paths.append(m_currentList->Model()->Row(row).item.path);
    if (paths.isEmpty())
        return;
    // A false return means no file manager answered; the user gets an information message instead.
    if (!ShowItemProperties(paths, m_propertiesBus))
        ShowMessage(QMessageBox::Information, NoPropertiesWindowText());
}

// ---- security ---------------------------------------------------------------------------

void CZALDlg::OnQuickSet(QuickSetKind kind)
{
    // A visible non-NTFS indicator blocks quick settings.
    if (!m_nonNtfs->isHidden()) {
        ShowError(StringId::OnlyNtfs);
        return;
    }
    const QList<int> rows = m_currentList->SelectedRows();
    if (rows.isEmpty()) {
        ShowError(StringId::SelectAtLeastOne);
        return;
    }
    MainListModel* model = m_currentList->Model();
    bulk::CQuickSetOptionsDlg options(this);
    options.kind = kind;
    // allFiles is true only when every selected row is a file; rows is known to be non-empty here.
    options.allFiles = std::all_of(rows.begin(), rows.end(), [model](int row) {
        return model->Row(row).item.kind == kKindFile;
    });
    if (options.exec() != QDialog::Accepted)
        return;

    const RedrawOff redraw(m_currentList->viewport());
    for (int row : rows) {
        // Rows at or beyond the model's current count are skipped.
        if (row >= model->rowCount())
            continue;
        const ObjectItem item = model->Row(row).item;
        // For a mount point the resource question has "%s" replaced by the path. Answering No
        // skips only that row.
        if (volumes::isMountPoint(item.path) &&
            !AskYesNo(LoadResString(kStringRootQuestion).replace(QLatin1String("%s"), item.path)))
            continue;
        // Files always get flag byte 0; only folders receive the dialog's flags.
        QuickSet(item.path, options.TrusteeName(), kind,
                 item.kind == kKindFile ? 0 : options.FlagByte());
        // Each row is refreshed right after its own write, while repainting is suspended.
        m_currentList->RefreshRow(row, false);
    }
}

void CZALDlg::OnChangeOwnerButton()
{
    if (!m_nonNtfs->isHidden()) {
        ShowError(StringId::OnlyNtfs);
        return;
    }
    // The choice comes back as a command 32771..32777.
    ui::ShowPopupMenu(kPopupTrustee, this);
}

void CZALDlg::ChangeOwner(const QString& trusteeName)
{
    const QList<int> rows = m_currentList->SelectedRows();
    if (rows.isEmpty()) {
        ShowError(StringId::SelectAtLeastOne);
        return;
    }
    MainListModel* model = m_currentList->Model();
    const RedrawOff redraw(m_currentList->viewport());
    for (int row : rows) {
        if (row >= model->rowCount())
            continue;
        ObjectRow data = model->Row(row);
        TakeOwnership(data.item.path, trusteeName);
        // Only the owner column is reread from disk. The row is written back with the model's
        // current generation.
        data.texts[kColOwner] = GetOwnerName(data.item.path);
        model->UpdateRow(model->generation(), row, data);
    }
}

void CZALDlg::OnCopySecurity()
{
    const QList<int> rows = m_currentList->SelectedRows();
    // Needs exactly one selected row; otherwise the command does nothing.
    if (rows.size() != 1)
        return;
    const QString path = m_currentList->Model()->Row(rows.first()).item.path;
    if (!IsNtfsVolume(path)) {
        ShowError(StringId::OnlyNtfs);
        return;
    }
    CopySecurity(path);
    // The indicator shows the path the security was copied from.
    SetClipboardIndicator(path);
}

void CZALDlg::OnPasteSecurity()
{
    // Without clipboard content the command does nothing, even with rows selected.
    if (!TheSecurityClipboard().canPaste())
        return;
    MainListModel* model = m_currentList->Model();
    const RedrawOff redraw(m_currentList->viewport());
    for (int row : m_currentList->SelectedRows()) {
        if (row >= model->rowCount())
            continue;
        PasteSecurity(model->Row(row).item.path);
        m_currentList->RefreshRow(row, false);
    }
}

void CZALDlg::OnClearDacl(bool nullDacl)
{
    const QList<int> rows = m_currentList->SelectedRows();
    if (rows.isEmpty())
        return;
    // The question text is field 1 for a null DACL or field 2 for an empty one, followed by field
    // 3. Field 0 goes as AskYesNo's second argument.
    const QString text = LoadResStringField(StringId::ClearDaclQuestion, nullDacl ? 1 : 2) +
                         LoadResStringField(StringId::ClearDaclQuestion, 3);
    if (!AskYesNo(text, LoadResStringField(StringId::ClearDaclQuestion, 0)))
        return;
    MainListModel* model = m_currentList->Model();
    // Every row is written first; RefreshSelectedRows then refreshes them together.
    for (int row : rows)
        if (row < model->rowCount())
            ClearDacl(model->Row(row).item.path, nullDacl);
    m_currentList->RefreshSelectedRows();
}

// ---- menus ------------------------------------------------------------------------------

MenuState CZALDlg::CurrentMenuState() const
{
    MenuState s;
    const QList<int> rows = m_currentList->SelectedRows();
    s.selected = int(rows.size());
    // selectedIsFolder is set only for a single selection; with none or several selected rows it
    // keeps MenuState's default.
    if (rows.size() == 1)
        s.selectedIsFolder = QFileInfo(m_currentList->Model()->Row(rows.first()).item.path).isDir();
    s.canPaste = TheSecurityClipboard().canPaste();
    s.editMode = m_currentList == m_editList;
    s.editListEmpty = m_editList->Model()->rowCount() == 0;
    s.currentFolder = m_currentFolder;
    s.currentFolderNtfs = IsNtfsVolume(m_currentFolder);
    return s;
}

void CZALDlg::InitPopup(ui::CPNGMenu& menu, QMenu* popup) const
{
    // The state is computed again each time a popup is initialised, so the menu rules see the
    // selection and clipboard as they are at that moment.
    ApplyMenuRules(menu, popup, CurrentMenuState());
}

void CZALDlg::OnMainMenu()
{
    ui::ShowPopupMenu(kPopupMain, this, ui::kTrackBottomAlign,
                      [this](ui::CPNGMenu& menu, QMenu* popup) { InitPopup(menu, popup); });
}

void CZALDlg::ShowListPopup()
{
    ui::ShowPopupMenu(kPopupMainList, this, 0,
                      [this](ui::CPNGMenu& menu, QMenu* popup) { InitPopup(menu, popup); });
}

} // namespace zal
