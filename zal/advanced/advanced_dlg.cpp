/*
 * Builds and runs the Advanced Security Settings dialog for one file or folder, or, when given
 * stored descriptor bytes, a read-only view of them. LoadEntries reads entries into the
 * CACETreeCtrl list, which keeps the rows and their entry copies; every editing command works on
 * that list and calls SetModified(true), which only enables OK and Apply. ApplyChanges collapses
 * all rows, plans the entries and writes them on a QThread, whose worker reports back by a queued
 * call to FinishApply; that reloads the rows from the object and may start the rewrite of the
 * children. m_cancel is shared with the worker so Cancel or destruction can stop a write that has
 * not begun.
 */
#include "zal/advanced/advanced_dlg.h"

#include "zal/advanced/ace_clipboard.h"
#include "zal/advanced/ace_merge.h"
#include "zal/advanced/ace_tree_ctrl.h"
#include "zal/advanced/descriptor_file.h"
#include "zal/advanced/entry_writer.h"
#include "zal/bulk/progress_dlg.h"
#include "zal/bulk/remove_inherit_tip_dlg.h"
#include "zal/bulk/replace_child_permissions_dlg.h"
#include "zal/platform/logging.h"
#include "zal/platform/volumes.h"
#include "zal/res/menu_158.h"
#include "zal/res/string_table.h"
#include "zal/security/account_names.h"
#include "zal/security/ace_reader.h"
#include "zal/security/apply_to.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/qor_ex_button.h"
#include "zal/ui/show_popup_menu.h"
#include "zal/ui/trustee_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace zal {
namespace {

constexpr int kPngAdd = 149;
constexpr int kPngRemove = 147;
constexpr int kPngReload = 148;
constexpr int kMargin = 15;
constexpr int kFullControl = 0xF01FF;
constexpr std::uint8_t kAllScopes = 0x03; // "This folder, subfolders and files"

// Positions in the entry popup (popup 4).
constexpr int kAdvPopApplyTo = 5;
constexpr int kAdvPopLastEditing = 7;

constexpr int kTrusteeFirst = 32771;
constexpr int kTrusteeLast = 32777;

} // namespace

CAdvancedDlg::CAdvancedDlg(const QString& objectPath, std::optional<QByteArray> storedDescriptor,
                           bool storedObjectIsFolder, QWidget* parent)
    : QDialog(parent), m_path(objectPath), m_stored(std::move(storedDescriptor)),
      m_storedIsFolder(storedObjectIsFolder), m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    setWindowTitle(QStringLiteral("Advanced Security Settings"));
    setSizeGripEnabled(true);
    CreateControls();

    // Initialisation.
    m_readOnly = m_stored.has_value();
    // A read-only view takes the kind from the caller, as its path need not exist; otherwise
    // anything that is not a directory, a missing path included, counts as a file.
    m_isFile = m_readOnly ? !m_storedIsFolder : !QFileInfo(m_path).isDir();
    if (m_readOnly) {
        // Hiding, not disabling, matters: ApplyChanges and ExportDescriptor test isHidden on
        // m_replaceChildren and m_apply.
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_add, m_remove, m_reload, m_inherit,
                                             m_replaceChildren, m_changeOwner, m_ok, m_apply})
            w->hide();
    }
    // The list learns file or folder and read-only before any row is inserted, since these decide
    // its columns and number of rights.
    m_list->SetObject(m_path, m_isFile, m_readOnly);
    m_objectName->setText(m_path);
    m_owner->setText(m_readOnly ? OwnerOfStored() : GetOwnerName(m_path));

    QFileIconProvider icons;
    const QFileInfo info(m_path);
    if (volumes::isMountPoint(m_path))
        setWindowIcon(icons.icon(QFileIconProvider::Drive));
    else if (!m_isFile)
        setWindowIcon(icons.icon(QFileIconProvider::Folder));
    else
        setWindowIcon(icons.icon(info));

    // LoadEntries may check the inheritance box, so SetModified(false) comes after it and the
    // freshly loaded state starts with OK and Apply disabled.
    LoadEntries();
    SetModified(false);
    if (m_isFile)
        m_replaceChildren->hide();

    setMinimumSize(500, 550);
    resize(760, 640);
    // Centres on a visible parent's frame, else on the available area of the screen.
    if (QScreen* screen = parent ? parent->screen() : this->screen()) {
        const QRect area =
            parent && parent->isVisible() ? parent->frameGeometry() : screen->availableGeometry();
        move(area.center() - rect().center());
    }
    // There is no layout manager; LayoutControls places every widget by fixed offsets, and
    // resizeEvent repeats it.
    LayoutControls();
}

CAdvancedDlg::~CAdvancedDlg()
{
    // Setting cancel first makes a worker that has not yet begun its write skip it; waiting then
    // keeps the thread from being destroyed while it runs, and its queued call finds the QPointer
    // null.
    m_cancel->store(true);
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

QString CAdvancedDlg::OwnerOfStored() const
{
    // The owner a backup stored, when its descriptor carries one.
    const auto sd = SecurityDescriptor::fromBytes(*m_stored);
    // Returns an empty name when the bytes don't parse or carry no owner.
    if (!sd || !sd->owner())
        return {};
    return SidToAccountName(*sd->owner());
}

void CAdvancedDlg::CreateControls()
{
    m_objectLabel = new QLabel(QStringLiteral("Object name: "), this);
    m_objectName = new QLabel(QStringLiteral("..."), this);
    m_ownerLabel = new QLabel(QStringLiteral("Current Owner: "), this);
    m_owner = new QLabel(QStringLiteral("..."), this);
    m_objectName->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Each small button gets a 16 px PNG icon and its text as tooltip.
    auto small = [this](int png, const QString& text) {
        auto* button = new ui::CQORExButton(text, this);
        button->SetPngIcon(png, 16, false);
        button->setToolTip(text);
        return button;
    };
    m_add = small(kPngAdd, QStringLiteral("+"));
    m_remove = small(kPngRemove, QStringLiteral("-"));
    m_reload = small(kPngReload, QStringLiteral("R"));

    m_list = new CACETreeCtrl(this);
    m_inherit = new QCheckBox(
        QStringLiteral("&Include inheritable permissions from this object's parent"), this);
    m_replaceChildren = new QCheckBox(
        QStringLiteral(
            "Re&place all child object permissions with inheritable permissions from this object"),
        this);
    m_changeOwner = new QPushButton(QStringLiteral("Change Owner"), this);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // Only OK is the default button; turning autoDefault off keeps a focused button from taking
    // that role.
    m_ok->setDefault(true);
    for (QPushButton* b : {m_changeOwner, m_apply, m_ok, m_cancelButton})
        b->setAutoDefault(false);

    connect(m_add, &QPushButton::clicked, this, [this] { ShowTrusteePopup(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { RemoveSelectedEntries(); });
    connect(m_reload, &QPushButton::clicked, this, [this] { Reload(); });
    connect(m_changeOwner, &QPushButton::clicked, this, [this] {
        // Mode 2 sends the next chosen trustee to the owner label; OnCommand and ShowTrusteePopup
        // set it back to 1.
        m_popupMode = 2;
        ShowTrusteePopup();
    });
    connect(m_inherit, &QCheckBox::clicked, this, [this] { OnInheritClicked(); });
    // The child rewrite mode is asked only at apply time; ticking the box just marks the dialog
    // modified.
    connect(m_replaceChildren, &QCheckBox::clicked, this, [this] { SetModified(true); });
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyChanges(false); });
    connect(m_ok, &QPushButton::clicked, this, [this] { ApplyChanges(true); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    // The list asks for popup 3 or 4; InitPopup adjusts that menu's items before it shows.
    connect(m_list, &CACETreeCtrl::popupRequested, this, [this](int position) {
        ui::ShowPopupMenu(position, this, 0, [this, position](ui::CPNGMenu& menu, QMenu* popup) {
            InitPopup(menu, popup, position);
        });
    });
    // Lets eventFilter catch Delete on the list.
    m_list->installEventFilter(this);
}

ui::CQORExButton* CAdvancedDlg::SmallButton(int id) const
{
    switch (id) {
    case kIdAdd:
        return m_add;
    case kIdRemove:
        return m_remove;
    case kIdReload:
        return m_reload;
    default:
        // Ids other than the three small buttons give null.
        return nullptr;
    }
}

QString CAdvancedDlg::OwnerText() const
{
    return m_owner->text();
}

void CAdvancedDlg::LayoutControls()
{
    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // r and b are one past QRect's inclusive edges, so widths come out as r - l: at width 760, l
    // is 15, area.right() is 744, r is 745 and the list is 730 wide.
    const int l = area.left(), t = area.top(), r = area.right() + 1, b = area.bottom() + 1;
    const int labelWidth = 100;
    m_objectLabel->setGeometry(l, t, labelWidth, 20);
    m_objectName->setGeometry(l + labelWidth, t, r - l - labelWidth, 20);
    m_ownerLabel->setGeometry(l, t + 25, labelWidth, 20);
    m_owner->setGeometry(l + labelWidth, t + 25, r - 80 - l - labelWidth, 20);
    m_reload->setGeometry(r - 25, 40, 25, 25);
    m_remove->setGeometry(r - 50, 40, 25, 25);
    m_add->setGeometry(r - 75, 40, 25, 25);
    // 100 px go to the header rows and buttons, 80 more to the two checkboxes when editable; at
    // the initial height 640, b - t is 610, so the list is 430 high, or 510 read-only.
    const int listHeight = (b - t) - 100 - (m_readOnly ? 0 : 80);
    m_list->setGeometry(l, 70, r - l, listHeight);
    m_inherit->setGeometry(l, b - 110, r - l, 25);
    m_replaceChildren->setGeometry(l, b - 80, r - l, 25);
    m_cancelButton->setGeometry(r - 90, b - 25, 90, 25);
    m_ok->setGeometry(r - 190, b - 25, 90, 25);
    m_apply->setGeometry(r - 290, b - 25, 90, 25);
    m_changeOwner->setGeometry(15, b - 25, 125, 25);
    // Repaints buttons whose geometry may have changed.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_ok, m_cancelButton, m_apply, m_add, m_remove, m_reload})
        w->update();
}

void CAdvancedDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

// ---- reading -------------------------------------------------------------------------------

void CAdvancedDlg::LoadEntries()
{
    AceRecordList records;
    // m_stored wins when present: a read-only view passes its stored folder flag, while an import,
    // which sets m_stored on an editable dialog, passes the current object's kind.
    const int result = m_stored
                           ? ReadAceRecords(QString(), QByteArrayView(*m_stored),
                                            m_readOnly ? m_storedIsFolder : !m_isFile, &records)
                           : ReadAceRecords(m_path, std::nullopt, !m_isFile, &records);
    MergeEntries(&records);
    // Three results leave no rows and draw a message in the list instead: unreadable, no list at
    // all, and a result of 0.
    if (result == kAceReadUnreadable) {
        m_list->SetEmptyText(LoadResString(StringId::NoPermissionToView));
        return;
    }
    if (result == kAceReadNoDacl) {
        m_list->SetEmptyText(LoadResString(StringId::NoPermissionsAssigned));
        return;
    }
    if (result == 0) {
        m_list->SetEmptyText(LoadResString(StringId::NoOneHasAccess));
        return;
    }
    // Clears a message left by an earlier load, e.g. before a reload that now finds entries.
    m_list->SetEmptyText(QString());
    bool anyInherited = false;
    m_list->setUpdatesEnabled(false);
    // Records go in at row i in order; each new parent row is collapsed, so i is also its row
    // number.
    for (int i = 0; i < records.size(); ++i) {
        m_list->InsertEntry(records[i], i);
        anyInherited = anyInherited || records[i].inherited;
    }
    m_list->setUpdatesEnabled(true);
    // The box is only ever checked here, never unchecked, so a load without inherited entries
    // keeps the previous state.
    if (anyInherited)
        m_inherit->setChecked(true);
}

void CAdvancedDlg::Reload()
{
    // Drops all edits and rebuilds the rows and owner from the object as it is now.
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllEntries();
    m_list->setUpdatesEnabled(true);
    LoadEntries();
    m_owner->setText(GetOwnerName(m_path));
    SetModified(false);
}

// ---- state ---------------------------------------------------------------------------------

void CAdvancedDlg::SetModified(bool modified)
{
    // Only the enabled state of OK and Apply records changes; ExportDescriptor reads Apply's state
    // as the unsaved-changes flag.
    m_ok->setEnabled(modified);
    m_apply->setEnabled(modified);
}

void CAdvancedDlg::SetControlsEnabled(bool enabled)
{
    // Cancel is left out, so it stays usable during a write and reaches reject.
    for (QWidget* w : std::initializer_list<QWidget*>{m_changeOwner, m_inherit, m_replaceChildren,
                                                      m_add, m_remove, m_reload, m_ok, m_apply})
        w->setEnabled(enabled);
}

void CAdvancedDlg::ShowMessage(QMessageBox::Icon icon, const QString& text)
{
    // A set sink takes the message instead of a modal box.
    if (m_messageSink) {
        m_messageSink(icon, text);
        return;
    }
    QMessageBox box(icon, QStringLiteral("Velmora"), text, QMessageBox::Ok, this);
    box.exec();
}

bool CAdvancedDlg::event(QEvent* event)
{
    // Popup commands arrive as command events and go to OnCommand.
    if (event->type() == ui::kCommandEventType) {
        OnCommand(static_cast<ui::CommandEvent*>(event)->id());
        return true;
    }
    // A private message of this type marks the dialog modified.
    if (int(event->type()) == ui::kMsgAceMarksChanged) {
        SetModified(true);
        return true;
    }
    return QDialog::event(event);
}

bool CAdvancedDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Delete is consumed even when read-only or applying, so the list never handles it itself.
        if (key == Qt::Key_Delete) {
            if (!m_readOnly && !m_applying)
                RemoveSelectedEntries();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CAdvancedDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter never closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CAdvancedDlg::reject()
{
    if (m_applying) {
        // Stops the apply before its write when it has not reached it yet.
        m_cancel->store(true);
        // The dialog stays open; FinishApply runs when the worker reports back.
        return;
    }
    QDialog::reject();
}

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
    // Commands are dropped during a write, before m_popupMode is reset.
    if (m_applying)
        return;
    // Ids in the trustee range become an account name; an empty one is ignored in OnTrusteeChosen.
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
    // Resetting after every handled command limits a Change Owner click to the trustee picked
    // right after it.
    m_popupMode = 1;
}

void CAdvancedDlg::OnTrusteeChosen(const QString& name)
{
    if (name.isEmpty())
        return;
    // Mode 2 only changes the owner label; the name is written on the next apply.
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
    // The new entry goes on top, expanded and as the only selection.
    m_list->InsertEntry(record, 0);
    m_list->ToggleExpand(0);
    m_list->clearSelection();
    m_list->selectRow(0);
    SetModified(true);
}

void CAdvancedDlg::SetScope(int command)
{
    // An offset unknown to ApplyToFlags, or a file, leaves everything as it was.
    const std::optional<std::uint8_t> code = ApplyToFlags(command - res::kCmdApplyToFirst);
    if (!code || m_isFile)
        return;
    // Only selected explicit parents change; entry copy and shown text change together.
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
    // Bottom-up deletion keeps the remaining row numbers valid as rows below move up.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (m_list->IsInheritedRow(*it))
            continue;
        m_list->DeleteEntry(*it);
        removed = true;
    }
    if (removed)
        SetModified(true);
}

void CAdvancedDlg::CreateEmptyDacl()
{
    m_list->setUpdatesEnabled(false);
    const QList<int> rows = m_list->ParentRows(false);
    // Every entry goes, inherited ones included, in reverse so row numbers stay valid.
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
    // The question is asked only when unchecking leaves inherited rows behind.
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
    // Any other answer puts the check back to match the inherited rows still shown.
    if (choice != bulk::CRemoveInheritTipDlg::kConvert &&
        choice != bulk::CRemoveInheritTipDlg::kRemove) {
        m_inherit->setChecked(true);
        return;
    }

    m_list->setUpdatesEnabled(false);
    if (choice == bulk::CRemoveInheritTipDlg::kConvert) {
        // Child rows are visited too so their source text is cleared; only parents have an entry
        // copy to change.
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
    // True when any selected parent is explicit; it enables Remove and the scope item.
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

    // Checks the scope whose text matches that of the first selected row's parent; an unknown text
    // checks nothing.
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
        if (m_readOnly) {
            QList<QAction*> removed;
            // Items are collected first so removing them doesn't shift positions still to be read.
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

// ---- clipboard and descriptor files -------------------------------------------------------

void CAdvancedDlg::CopyEntries()
{
    AceRecordList copied;
    for (const int row : m_list->ParentRows(true)) {
        // CollectChecks runs on each row before its entry copy is read, so the copy taken is the
        // one CollectChecks leaves.
        m_list->CollectChecks(row);
        if (const std::optional<AceRecord> record = m_list->EntryAt(row))
            copied.append(*record);
    }
    // The clipboard is replaced even when no parent is selected, leaving it empty.
    AceClipboard::instance().set(copied);
}

void CAdvancedDlg::PasteEntries()
{
    const AceRecordList records = AceClipboard::instance().entries();
    if (records.isEmpty())
        return;
    // Each record goes in at row 0, so pasted entries end up above the existing ones in reverse
    // clipboard order, with row 0 added to the selection each time.
    for (const AceRecord& record : records) {
        m_list->InsertEntry(record, 0);
        m_list->selectionModel()->select(m_list->model()->index(0, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    SetModified(true);
}

QString CAdvancedDlg::AskFileName(bool save)
{
    // A set callback supplies the name instead of a file dialog.
    if (m_askFileName)
        return m_askFileName(save);
    return save ? QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("*.*"))
                : QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.*"));
}

void CAdvancedDlg::ExportDescriptor()
{
    // Visible, enabled Apply means unsaved edits; the export reads the object, not the rows, so
    // the user is asked to save first.
    if (!m_readOnly && !m_apply->isHidden() && m_apply->isEnabled()) {
        ShowMessage(QMessageBox::Information, LoadResString(StringId::PleaseSaveChanges));
        return;
    }
    const QString fileName = AskFileName(true);
    if (fileName.isEmpty())
        return;
    QByteArray bytes;
    // A read-only view exports its stored bytes as they are.
    if (m_readOnly) {
        bytes = *m_stored;
    } else if (ReadExportDescriptor(m_path, &bytes) != ERROR_SUCCESS) {
        bytes.clear(); // the file stays empty, as the read gave nothing
    }
    if (!WriteDescriptorFile(fileName, bytes))
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("The file \"%1\" could not be written.").arg(fileName));
}

void CAdvancedDlg::ImportDescriptor()
{
    const QString fileName = AskFileName(false);
    if (fileName.isEmpty())
        return;
    QByteArray bytes;
    // Each failure shows a message and leaves the rows untouched.
    switch (ReadDescriptorFile(fileName, &bytes)) {
    case DescriptorFileRead::Ok:
        break;
    case DescriptorFileRead::Unreadable:
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("The file \"%1\" could not be read.").arg(fileName));
        return;
    case DescriptorFileRead::NotADescriptor:
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("The file \"%1\" is not a security descriptor.").arg(fileName));
        return;
    }
    // LoadEntries reads the file's descriptor through m_stored, which is then dropped so later
    // loads read the object again; the imported entries go in at the top and rows already shown
    // stay.
    m_stored = bytes;
    LoadEntries();
    m_stored.reset();
    SetModified(true);
}

// ---- apply ---------------------------------------------------------------------------------

void CAdvancedDlg::ApplyChanges(bool closeAfter)
{
    // Read-only views and a second call during a write do nothing.
    if (m_readOnly || m_applying)
        return;

    int childMode = bulk::kChildApplyNone;
    // The box is hidden for files; a declined mode aborts the apply, and OK then closes without
    // writing.
    if (!m_replaceChildren->isHidden() && m_replaceChildren->isChecked()) {
        if (m_askChildMode) {
            childMode = m_askChildMode();
        } else {
            bulk::CReplaceChildPermissionsDlg ask(this);
            childMode = ask.exec() == QDialog::Accepted ? ask.Mode() : bulk::kChildApplyNone;
        }
        if (childMode == bulk::kChildApplyNone) {
            if (closeAfter)
                QDialog::reject();
            return;
        }
    }

    SetControlsEnabled(false);
    m_list->SetBusy(true);

    // Every row's masks must reflect its marks before the rows are read.
    for (int row = m_list->rowCount() - 1; row >= 0; --row) {
        if (m_list->IsExpanded(row))
            m_list->ToggleExpand(row);
    }
    AceRecordList rows;
    // EntryAt always has a value for parent rows.
    for (const int row : m_list->ParentRows(false))
        rows.append(*m_list->EntryAt(row));

    EntriesWrite write;
    write.entries = PlanWrittenEntries(rows);
    write.includeInheritable = m_inherit->isChecked();
    write.ownerName = m_owner->text();

    // The flags the worker and FinishApply read are set before the thread starts.
    m_applying = true;
    m_closeAfterApply = closeAfter;
    m_cancel->store(false);
    // The worker gets copies of the flag pointer, path and plan and never touches widgets; self is
    // a QPointer so a dialog gone before the queued call skips FinishApply.
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    const QString path = m_path;
    QPointer<CAdvancedDlg> self(this);
    m_worker = QThread::create([self, cancel, path, write, childMode] {
        // Cancel reaching the worker before the write leaves the object untouched.
        if (cancel->load()) {
            // The queued call runs FinishApply on the dialog's thread, not the worker's.
            QMetaObject::invokeMethod(
                self,
                [self, childMode] {
                    if (self)
                        self->FinishApply(ApplyOutcome::Cancelled, QString(), childMode);
                },
                Qt::QueuedConnection);
            return;
        }
        QStringList unresolved;
        const WinError error = WriteEntries(path, write, &unresolved);
        const ApplyOutcome outcome =
            error == ERROR_SUCCESS ? ApplyOutcome::Written : ApplyOutcome::Failed;
        const QString detail = QString::fromLatin1(winErrorName(error));
        QMetaObject::invokeMethod(
            self,
            [self, outcome, detail, childMode] {
                if (self)
                    self->FinishApply(outcome, detail, childMode);
            },
            Qt::QueuedConnection);
    });
    m_worker->start();
}

void CAdvancedDlg::FinishApply(ApplyOutcome outcome, const QString& detail, int childMode)
{
    if (m_worker) {
        // The worker has posted its result and is ending, so the wait is short; the thread object
        // is then freed.
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
    m_applying = false;
    m_list->SetBusy(false);
    SetControlsEnabled(true);

    // Nothing was written, so the rows stay modified for another try.
    if (outcome == ApplyOutcome::Cancelled) {
        SetModified(true);
        emit applyFinished(false);
        return;
    }
    if (outcome == ApplyOutcome::Failed) {
        // The rows stay as the user left them, so the change can be tried again.
        SetModified(true);
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("The permissions of \"%1\" could not be written (%2).")
                        .arg(m_path, detail));
        emit applyFinished(false);
        return;
    }

    // After a write the rows are rebuilt from what the object now holds, with painting off during
    // the rebuild.
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllEntries();
    LoadEntries();
    m_list->setUpdatesEnabled(true);
    m_owner->setText(GetOwnerName(m_path));
    SetModified(false);
    m_list->viewport()->update();
    emit applyFinished(true);

    // Children are rewritten only after the object itself was written.
    if (m_replaceChildren->isChecked() && childMode != bulk::kChildApplyNone)
        RunChildApply(childMode);
    if (m_closeAfterApply)
        QDialog::accept();
}

void CAdvancedDlg::RunChildApply(int childMode)
{
    if (m_childApplyRunner) {
        m_childApplyRunner(m_path, childMode);
        return;
    }
    // The progress dialog lives on this stack frame, so the pointer posted below is valid only
    // while exec runs.
    bulk::CProgressDlg progress(this);
    progress.SetRoot(m_path);
    progress.SetMode(bulk::ChildApplyMode(childMode));
    // The main window starts the worker on the progress dialog it is handed; without one the
    // dialog starts it itself.
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    // Skipped when this dialog is its own top window.
    if (main && main != this)
        QCoreApplication::postEvent(
            main, new ui::PrivateMessageEvent(ui::kMsgStartChildApply,
                                              reinterpret_cast<quintptr>(&progress)));
    // Should no main window take the message, the dialog starts its worker itself (only the first
    // start counts).
    QTimer::singleShot(0, &progress, [&progress] { progress.StartWorker(); });
    progress.exec();
}

// ---- read-only view -------------------------------------------------------------------------

void ShowDescriptorReadOnly(QWidget* parent, const QString& objectPath,
                            const QByteArray& descriptor, bool storedObjectIsFolder)
{
    // Passing the bytes makes the dialog read-only; it runs modally until closed.
    CAdvancedDlg dialog(objectPath, descriptor, storedObjectIsFolder, parent);
    dialog.exec();
}

} // namespace zal
