#include "zal/advanced/advanced_dlg.h"

#include "zal/advanced/ace_merge.h"
#include "zal/advanced/ace_tree_ctrl.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/volumes.h"
#include "zal/res/menu_158.h"
#include "zal/res/string_table.h"
#include "zal/security/account_names.h"
#include "zal/security/ace_reader.h"
#include "zal/ui/dialog_units.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/qor_ex_button.h"
#include "zal/ui/show_popup_menu.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>

namespace zal {
namespace {

constexpr int kPngAdd = 149;
constexpr int kPngRemove = 147;
constexpr int kPngReload = 148;
constexpr int kMargin = 15;

} // namespace

CAdvancedDlg::CAdvancedDlg(const QString& objectPath, std::optional<QByteArray> storedDescriptor,
                           bool storedObjectIsFolder, QWidget* parent)
    : QDialog(parent), m_path(objectPath), m_stored(std::move(storedDescriptor)),
      m_storedIsFolder(storedObjectIsFolder), m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    setWindowTitle(QStringLiteral("Advanced Security Settings"));
    setFont(ui::DialogFont());
    setSizeGripEnabled(true);
    CreateControls();

    // Initialisation.
    m_readOnly = m_stored.has_value();
    m_isFile = m_readOnly ? !m_storedIsFolder : !QFileInfo(m_path).isDir();
    if (m_readOnly) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_add, m_remove, m_reload, m_inherit,
                                             m_replaceChildren, m_changeOwner, m_ok, m_apply})
            w->hide();
    }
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

    LoadEntries();
    SetModified(false);
    if (m_isFile)
        m_replaceChildren->hide();

    setMinimumSize(500, 550);
    resize(760, 640);
    if (QScreen* screen = parent ? parent->screen() : this->screen()) {
        const QRect area =
            parent && parent->isVisible() ? parent->frameGeometry() : screen->availableGeometry();
        move(area.center() - rect().center());
    }
    LayoutControls();
}

CAdvancedDlg::~CAdvancedDlg()
{
    m_cancel->store(true);
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

QString CAdvancedDlg::OwnerOfStored() const
{
    // The owner a stored descriptor carries; a DACL-only one (as backups keep them) names none,
    // and the object's present owner is shown.
    const auto sd = SecurityDescriptor::fromBytes(*m_stored);
    if (!sd || !sd->owner())
        return GetOwnerName(m_path);
    return SidToAccountName(*sd->owner());
}

void CAdvancedDlg::CreateControls()
{
    m_objectLabel = new QLabel(QStringLiteral("Object name: "), this);
    m_objectName = new QLabel(QStringLiteral("..."), this);
    m_ownerLabel = new QLabel(QStringLiteral("Current Owner: "), this);
    m_owner = new QLabel(QStringLiteral("..."), this);
    m_objectName->setTextInteractionFlags(Qt::TextSelectableByMouse);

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
    m_ok->setDefault(true);
    for (QPushButton* b : {m_changeOwner, m_apply, m_ok, m_cancelButton})
        b->setAutoDefault(false);

    connect(m_add, &QPushButton::clicked, this, [this] { ShowTrusteePopup(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { RemoveSelectedEntries(); });
    connect(m_reload, &QPushButton::clicked, this, [this] { Reload(); });
    connect(m_changeOwner, &QPushButton::clicked, this, [this] {
        m_popupMode = 2;
        ShowTrusteePopup();
    });
    connect(m_inherit, &QCheckBox::clicked, this, [this] { OnInheritClicked(); });
    connect(m_replaceChildren, &QCheckBox::clicked, this, [this] { SetModified(true); });
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyChanges(false); });
    connect(m_ok, &QPushButton::clicked, this, [this] { ApplyChanges(true); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_list, &CACETreeCtrl::popupRequested, this, [this](int position) {
        ui::ShowPopupMenu(position, this, 0, [this, position](ui::CPNGMenu& menu, QMenu* popup) {
            InitPopup(menu, popup, position);
        });
    });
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
    const int l = area.left(), t = area.top(), r = area.right() + 1, b = area.bottom() + 1;
    const int labelWidth = 100;
    m_objectLabel->setGeometry(l, t, labelWidth, 20);
    m_objectName->setGeometry(l + labelWidth, t, r - l - labelWidth, 20);
    m_ownerLabel->setGeometry(l, t + 25, labelWidth, 20);
    m_owner->setGeometry(l + labelWidth, t + 25, r - 80 - l - labelWidth, 20);
    m_reload->setGeometry(r - 25, 40, 25, 25);
    m_remove->setGeometry(r - 50, 40, 25, 25);
    m_add->setGeometry(r - 75, 40, 25, 25);
    const int listHeight = (b - t) - 100 - (m_readOnly ? 0 : 80);
    m_list->setGeometry(l, 70, r - l, listHeight);
    m_inherit->setGeometry(l, b - 110, r - l, 25);
    m_replaceChildren->setGeometry(l, b - 80, r - l, 25);
    m_cancelButton->setGeometry(r - 90, b - 25, 90, 25);
    m_ok->setGeometry(r - 190, b - 25, 90, 25);
    m_apply->setGeometry(r - 290, b - 25, 90, 25);
    m_changeOwner->setGeometry(15, b - 25, 125, 25);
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
    const int result = m_stored
                           ? ReadAceRecords(QString(), QByteArrayView(*m_stored),
                                            m_readOnly ? m_storedIsFolder : !m_isFile, &records)
                           : ReadAceRecords(m_path, std::nullopt, !m_isFile, &records);
    MergeEntries(&records);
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
    m_list->SetEmptyText(QString());
    bool anyInherited = false;
    m_list->setUpdatesEnabled(false);
    for (int i = 0; i < records.size(); ++i) {
        m_list->InsertEntry(records[i], i);
        anyInherited = anyInherited || records[i].inherited;
    }
    m_list->setUpdatesEnabled(true);
    if (anyInherited)
        m_inherit->setChecked(true);
}

void CAdvancedDlg::Reload()
{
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
    m_ok->setEnabled(modified);
    m_apply->setEnabled(modified);
}

void CAdvancedDlg::SetControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_changeOwner, m_inherit, m_replaceChildren,
                                                      m_add, m_remove, m_reload, m_ok, m_apply})
        w->setEnabled(enabled);
}

void CAdvancedDlg::ShowMessage(QMessageBox::Icon icon, const QString& text)
{
    if (m_messageSink) {
        m_messageSink(icon, text);
        return;
    }
    QMessageBox box(icon, QStringLiteral("Velmora"), text, QMessageBox::Ok, this);
    box.exec();
}

bool CAdvancedDlg::event(QEvent* event)
{
    if (event->type() == ui::kCommandEventType) {
        OnCommand(static_cast<ui::CommandEvent*>(event)->id());
        return true;
    }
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
        return;
    }
    QDialog::reject();
}

// ---- read-only view -------------------------------------------------------------------------

void ShowDescriptorReadOnly(QWidget* parent, const QString& objectPath,
                            const QByteArray& descriptor, bool storedObjectIsFolder)
{
    CAdvancedDlg dialog(objectPath, descriptor, storedObjectIsFolder, parent);
    dialog.exec();
}

} // namespace zal
