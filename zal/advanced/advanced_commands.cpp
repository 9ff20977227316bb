/*
 * Handles the advanced dialog's menu commands and popups. OnCommand dispatches a command id, first
 * by the trustee range, then by the scope range, then one by one, to the editing methods; each
 * editing one is skipped while the dialog is read-only, and every command is dropped while an
 * apply runs. Edits go through the list's row model (EntryAt, SetEntry, SetCellText, DeleteEntry)
 * and end with SetModified(true), which enables OK and Apply. m_popupMode is shared with the
 * Change Owner button and OnTrusteeChosen: 2 sends the next chosen trustee to the owner label, and
 * every handled command resets it to 1. InitPopup grays, checks or removes items before a popup
 * shows.
 */
#include "zal/advanced/ace_clipboard.h"
#include "zal/advanced/ace_tree_ctrl.h"
#include "zal/advanced/advanced_dlg.h"
#include "zal/bulk/remove_inherit_tip_dlg.h"
#include "zal/platform/ace.h"
#include "zal/res/menu_158.h"
#include "zal/security/apply_to.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/show_popup_menu.h"
#include "zal/ui/trustee_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace zal {
namespace {

constexpr std::uint32_t kFullControl = 0xF01FF;
constexpr std::uint8_t kAllScopes = 0x03; // "This folder, subfolders and files"

// Positions in the entry popup (popup 4).
constexpr int kAdvPopApplyTo = 5;
constexpr int kAdvPopLastEditing = 7;

constexpr int kTrusteeFirst = 32771;
constexpr int kTrusteeLast = 32777;

} // namespace

// ---- commands ------------------------------------------------------------------------------

void CAdvancedDlg::ShowTrusteePopup()
{
    const int chosen = ui::ShowPopupMenu(res::kPopupTrustee, this);
    // A popup closed without a choice leaves "Change Owner" behind it.
    if (chosen == 0)
        m_popupMode = 1;
}

void CAdvancedDlg::OnCommand(int id)
{
    // Returning here also skips the reset of m_popupMode at the end, so a pending Change Owner
    // choice survives a command that came in during the write.
    if (m_applying)
        return;
    // TrusteeFromCommand turns a trustee-range id into an account name; OnTrusteeChosen ignores
    // the empty name it may give.
    if (id >= kTrusteeFirst && id <= kTrusteeLast) {
        if (!m_readOnly)
            OnTrusteeChosen(ui::TrusteeFromCommand(id, this));
    } else if (id >= res::kCmdApplyToFirst && id <= res::kCmdApplyToLast) {
        if (!m_readOnly)
            SetScope(id);
    } else {
        switch (id) {
        case res::kCmdRemoveAces:
            if (!m_readOnly)
                RemoveSelectedEntries();
            break;
        case res::kCmdEmptyDaclAdvanced:
            if (!m_readOnly)
                CreateEmptyDacl();
            break;
        case res::kCmdCopyAces:
            CopyEntries();
            break;
        case res::kCmdPasteAces:
            if (!m_readOnly)
                PasteEntries();
            break;
        case res::kCmdExpandCollapse:
            if (const QList<int> rows = m_list->SelectedRowList(); !rows.isEmpty())
                m_list->ToggleExpand(rows.first());
            break;
        case res::kCmdExportDescriptor:
            ExportDescriptor();
            break;
        case res::kCmdImportDescriptor:
            if (!m_readOnly)
                ImportDescriptor();
            break;
        default:
            break;
        }
    }
    // Because every handled command resets the mode, a Change Owner click only affects the one
    // trustee choice that follows it.
    m_popupMode = 1;
}

void CAdvancedDlg::OnTrusteeChosen(const QString& name)
{
    if (name.isEmpty())
        return;
    // Mode 2 only replaces the owner text; the new owner is written on the next apply, which reads
    // this label.
    if (m_popupMode == 2) {
        m_owner->setText(name);
        SetModified(true);
        return;
    }
    AceRecord record;
    record.name = name;
    record.aceType = ACCESS_ALLOWED_ACE_TYPE;
    // A file passes nothing on: its entries carry no inheritance flags.
    record.applyTo = m_isFile ? 0 : kAllScopes;
    record.allowMask = kFullControl;
    // The new entry goes to row 0, is expanded so its marks show at once, and becomes the only
    // selection.
    m_list->InsertEntry(record, 0);
    m_list->ToggleExpand(0);
    m_list->clearSelection();
    m_list->selectRow(0);
    SetModified(true);
}

void CAdvancedDlg::SetScope(int command)
{
    // ApplyToFlags maps the offset of the command within the scope range to flags; an offset it
    // doesn't know gives nothing and the call does nothing. Files have no scope, so they stop here
    // too.
    const std::optional<std::uint8_t> code = ApplyToFlags(command - res::kCmdApplyToFirst);
    if (!code || m_isFile)
        return;
    // Only selected explicit parent rows change, and both the entry copy and the shown text are
    // set, so the cell text stays in step with the copy's flags.
    for (const int row : m_list->ParentRows(true)) {
        if (m_list->IsInheritedRow(row))
            continue;
        AceRecord record = *m_list->EntryAt(row);
        record.applyTo = *code;
        m_list->SetEntry(row, record);
        m_list->SetCellText(row, CACETreeCtrl::kColApplyTo, ApplyToText(*code));
    }
    m_list->viewport()->update();
    SetModified(true);
}

void CAdvancedDlg::RemoveSelectedEntries()
{
    bool removed = false;
    const QList<int> rows = m_list->ParentRows(true);
    // Deleting from the last row up keeps the row numbers still in the list valid, since removing
    // rows moves those below them up.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // Inherited entries are never removed here; only the inheritance checkbox, through
        // OnInheritClicked, drops them.
        if (m_list->IsInheritedRow(*it))
            continue;
        m_list->DeleteEntry(*it);
        removed = true;
    }
    if (removed)
        SetModified(true);
}

// Removes every entry, inherited ones included, and unchecks inheritance, so the next apply starts
// from no entries and nothing inherited.
void CAdvancedDlg::CreateEmptyDacl()
{
    m_list->setUpdatesEnabled(false);
    const QList<int> rows = m_list->ParentRows(false);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_list->DeleteEntry(*it);
    m_list->setUpdatesEnabled(true);
    m_inherit->setChecked(false);
    SetModified(true);
}

void CAdvancedDlg::OnInheritClicked()
{
    bool anyInherited = false;
    for (const int row : m_list->ParentRows(false))
        anyInherited = anyInherited || m_list->IsInheritedRow(row);
    // Checking the box, or unchecking it with no inherited rows shown, only marks the dialog
    // modified; the question is asked only when unchecking leaves inherited rows in place.
    if (m_inherit->isChecked() || !anyInherited) {
        SetModified(true);
        return;
    }

    int choice = bulk::CRemoveInheritTipDlg::kDoNotModify;
    if (m_askInheritChoice) {
        choice = m_askInheritChoice();
    } else {
        bulk::CRemoveInheritTipDlg ask(this);
        choice = ask.exec();
    }
    // Any other answer, a dismissed dialog included, puts the check back, so the box keeps
    // matching the inherited rows still shown.
    if (choice != bulk::CRemoveInheritTipDlg::kConvert &&
        choice != bulk::CRemoveInheritTipDlg::kRemove) {
        m_inherit->setChecked(true);
        return;
    }

    m_list->setUpdatesEnabled(false);
    if (choice == bulk::CRemoveInheritTipDlg::kConvert) {
        // This walks every row, child rows included, so their source text in column 5 is cleared
        // too; EntryAt gives nothing for child rows, so only parents get their copy's inherited
        // field zeroed.
        for (int row = 0; row < m_list->rowCount(); ++row) {
            if (!m_list->IsInheritedRow(row))
                continue;
            if (std::optional<AceRecord> record = m_list->EntryAt(row)) {
                record->inherited = 0;
                m_list->SetEntry(row, *record);
            }
            m_list->SetCellText(row, CACETreeCtrl::kColInherited, QString());
        }
    } else {
        const QList<int> rows = m_list->ParentRows(false);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            if (m_list->IsInheritedRow(*it))
                m_list->DeleteEntry(*it);
        }
    }
    m_list->setUpdatesEnabled(true);
    SetModified(true);
}

// ---- popups --------------------------------------------------------------------------------

void CAdvancedDlg::InitPopup(ui::CPNGMenu& menu, QMenu* popup, int position)
{
    const QList<int> selectedParents = m_list->ParentRows(true);
    const QList<int> selectedRows = m_list->SelectedRowList();
    // An explicit selection is a selected parent row with no inherited source; it decides whether
    // Remove and the scope item are enabled.
    bool explicitSelected = false;
    for (const int row : selectedParents)
        explicitSelected = explicitSelected || !m_list->IsInheritedRow(row);

    auto gray = [popup](int id, bool grayed) {
        if (QAction* item = ui::CPNGMenu::FindCommand(popup, id))
            item->setEnabled(!grayed);
    };

    if (QAction* expand = ui::CPNGMenu::FindCommand(popup, res::kCmdExpandCollapse))
        popup->setDefaultAction(expand);
    gray(res::kCmdCopyAces, selectedParents.isEmpty());
    gray(res::kCmdExpandCollapse, selectedParents.isEmpty());
    gray(res::kCmdPasteAces, AceClipboard::instance().isEmpty());
    gray(res::kCmdRemoveAces, !explicitSelected);
    for (int id = res::kCmdApplyToFirst; id <= res::kCmdApplyToLast; ++id)
        gray(id, selectedRows.isEmpty());

    // The radio mark goes on the scope whose text matches that of the first selected row's parent;
    // a text not in ApplyToTexts leaves no item checked.
    if (position == res::kPopupApplyTo && !selectedRows.isEmpty()) {
        const QString scope =
            m_list->CellText(m_list->ParentOf(selectedRows.first()), CACETreeCtrl::kColApplyTo);
        const int index = ApplyToTexts().indexOf(scope);
        if (index >= 0)
            menu.CheckRadioItem(popup, res::kCmdApplyToFirst, res::kCmdApplyToLast,
                                res::kCmdApplyToFirst + index);
    }

    if (position == res::kPopupAdvanced) {
        if (QAction* applyTo = ui::CPNGMenu::ItemAt(popup, kAdvPopApplyTo))
            applyTo->setEnabled(explicitSelected && !m_isFile);
        // Items at positions 1 to kAdvPopLastEditing are collected first and removed afterwards,
        // so removing one doesn't shift the positions still to be looked up; Paste and Import are
        // then removed by command wherever they sit.
        if (m_readOnly) {
            QList<QAction*> removed;
            for (int p = 1; p <= kAdvPopLastEditing; ++p) {
                if (QAction* item = ui::CPNGMenu::ItemAt(popup, p))
                    removed.append(item);
            }
            for (QAction* item : removed)
                popup->removeAction(item);
            menu.RemoveCommand(popup, res::kCmdPasteAces);
            menu.RemoveCommand(popup, res::kCmdImportDescriptor);
        }
    }
}

} // namespace zal
