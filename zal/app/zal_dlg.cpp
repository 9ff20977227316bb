/*
 * The main window builds its toolbar, two lists, address bar and bottom strip once, then switches
 * between Edit and Browse views and moves through folders and the drives view. An empty current
 * folder means the drives view, and Refresh, GoUp, OnVolumesChanged and the folder-change event
 * all branch on it. Folder changes arrive through one watched directory and are merged into a
 * posted private event. Mount changes arrive through a notifier on the mount table. Resize, move
 * and state events keep the placement in the application's settings. Closing ends the dialog's
 * exec loop, so the application can then write those settings.
 */
#include "zal/app/zal_dlg.h"

#include "zal/app/cmd_advanced.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/unix_signal_closer.h"
#include "zal/app/zal_app.h"
#include "zal/platform/paths.h"
#include "zal/platform/volumes.h"
#include "zal/res/string_table.h"
#include "zal/security/security_clipboard.h"
#include "zal/ui/png_image.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/qor_ex_button.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTimer>

namespace zal {
namespace {

// Each row gives, in order, the arguments of SetPngIcon for the toolbar button of the same index
// in kToolbarTexts.
constexpr int kToolbarIds[6][3] = {
    // PNG resource, icon size, caption at start
    {130, 30, 1}, {132, 30, 1}, {134, 30, 1}, {133, 30, 1}, {159, 30, 1}, {131, 30, 1},
};
const char* const kToolbarTexts[6] = {"Add Files or Folders", "Allow Access", "Read Only",
                                      "Deny Access",          "Change Owner", "Advanced"};
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kIndentRole = Qt::UserRole + 2;

// Indents the address bar's entries in its drop-down by their level.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Shifts the item's rectangle right by 10 pixels per level before the normal painting. For
    // example, indent 2 starts the text 20 pixels in.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        o.rect.adjust(index.data(kIndentRole).toInt() * 10, 0, 0, 0);
        QStyledItemDelegate::paint(painter, o, index);
    }
};

} // namespace

CZALDlg::CZALDlg(CZALApp* app, QWidget* parent)
    : QDialog(parent), m_app(app),
      m_arrangements(DesignedToolbarRects({150, 115, 100, 110, 120, 100}))
{
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(320, 300);
    setWindowIcon(ui::LoadAppIcon());
    // A close requested by a Unix signal goes through close(), so closeEvent still stores the
    // placement.
    auto* closer = new UnixSignalCloser(this);
    connect(closer, &UnixSignalCloser::closeRequested, this, &QWidget::close);
    m_app->BuildCurrentUserGroups();
    // Fills the cache only when it has not been filled yet, for example when the window is built
    // without InitInstance.
    if (!m_app->SmallSystemImageList.extensionCacheFilled())
        m_app->FillExtensionIconCache();

    CreateControls();
    // The designed widths follow the captions in the window's font, narrowed together when
    // needed so that all six still fit a window just over 750 pixels wide.
    std::array<int, 6> widths;
    int total = 0;
    for (int k = 0; k < 6; ++k)
        total += widths[k] = std::max(m_toolbar[k]->sizeHint().width(), 44);
    // The room is 694 pixels. Six widths of 130 (780 in total) become 130 * 694 / 780 = 115 each,
    // with 44 as the lower bound.
    constexpr int kRoom = 750 - 2 - 2 * 25 - 4;
    if (total > kRoom)
        for (int& w : widths)
            w = std::max(44, w * kRoom / total);
    m_arrangements = ToolbarArrangements(DesignedToolbarRects(widths));
    UpdateRowContexts();
    // Must be set before ShowDrives and SwitchView, which read the current list for the status
    // text.
    m_currentList = m_app->Settings.viewMode == kBrowseMode ? m_browseList : m_editList;
    // Creates the address entries that ShowDrives selects from, so it has to come first.
    FillAddressBar();
    ShowDrives();
    // Any stored mode other than Browse opens in Edit Mode.
    SwitchView(m_app->Settings.viewMode == kBrowseMode ? kBrowseMode : kEditMode);
    m_clipboard->setEnabled(false);
    m_nonNtfs->hide();
    resize(1150, 688);
    LayoutControls();

    // The mount table signals a change by an exceptional condition on its file.
    m_mountInfo = std::make_unique<QFile>(QStringLiteral("/proc/self/mountinfo"));
    // If the file cannot be opened, no notifier exists and mount changes are not followed while
    // the window runs.
    if (m_mountInfo->open(QIODevice::ReadOnly)) {
        m_mountNotifier =
            new QSocketNotifier(m_mountInfo->handle(), QSocketNotifier::Exception, this);
        connect(m_mountNotifier, &QSocketNotifier::activated, this, [this] {
            // Reads from the start of the file.
            m_mountInfo->seek(0);
            m_mountInfo->readAll(); // re-arms the notification
            OnVolumesChanged();
        });
    }
}

CZALDlg::~CZALDlg()
{
    // Both lists stop any listing still in progress before the base destructor deletes them as
    // children.
    m_editList->CancelFill();
    m_browseList->CancelFill();
}

void CZALDlg::CreateControls()
{
    for (int k = 0; k < 6; ++k) {
        auto* b = new ui::CQORExButton(QString::fromLatin1(kToolbarTexts[k]), this);
        b->SetPngIcon(kToolbarIds[k][0], kToolbarIds[k][1], kToolbarIds[k][2] != 0);
        // Clicking a toolbar button leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        m_toolbar[k] = b;
    }
    for (auto*& s : m_separators) {
        s = new QFrame(this);
        s->setFrameShape(QFrame::VLine);
        s->setFrameShadow(QFrame::Sunken);
    }
    m_editList = new CMainList(kListEdit, this);
    m_browseList = new CMainList(kListBrowse, this);
    // Both lists report errors through ShowError and draw from the application's shared icon table
    // and images. A selection change in either list updates the status text.
    for (CMainList* list : {m_editList, m_browseList}) {
        list->SetStatusTarget(this);
        list->SetErrorHandler([this](int id) { ShowError(id); });
        list->SetImages(
            {&m_app->SmallSystemImageList, &m_app->AccessStateIcons, &m_app->OwnerIcon});
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CZALDlg::UpdateStatusText);
    }
    connect(m_browseList, &CMainList::folderActivated, this,
            [this](const QString& path, bool denied) {
                // Opening a denied folder needs a Yes. Any other answer leaves the current listing
                // as it is.
                if (denied &&
                    QMessageBox::warning(this, QStringLiteral("Velmora"),
                                         LoadResString(StringId::DeniedFolderQuestion),
                                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                    return;
                OpenFolder(path);
            });

    m_back = new ui::CQORExButton(QStringLiteral("<"), this);
    m_back->SetPngIcon(137, 16, false);
    connect(m_back, &QPushButton::clicked, this, &CZALDlg::GoUp);

    m_address = new QComboBox(this);
    m_address->setEditable(true);
    // Typed text is never added as an entry, so the drop-down keeps only what RebuildAddressBar
    // put there.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setItemDelegate(new IndentDelegate(m_address));
    connect(m_address, &QComboBox::activated, this, &CZALDlg::GoToAddressEntry);
    // Enter opens the trimmed text only when it names an existing directory, after collapsing
    // duplicate separators and "." or ".." parts.
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString text = m_address->lineEdit()->text().trimmed();
        if (!text.isEmpty() && QFileInfo(text).isDir())
            OpenFolder(QDir::cleanPath(text));
    });

    m_status = new QLabel(QStringLiteral("::"), this);
    m_menu = new ui::CQORExButton(QStringLiteral("M"), this);
    m_menu->SetPngIcon(163, 16, false);
    m_clipboard = new ui::CQORExButton(QString(), this);
    m_clipboard->SetPngIcon(181, 16, false);
    // The filter catches the double click (see eventFilter).
    m_clipboard->installEventFilter(this);
    // A click shows the path once the double-click time has passed, so that a double click
    // (which clears the indicator) is not swallowed by the message box of its first click.
    m_clipboardClick = new QTimer(this);
    m_clipboardClick->setSingleShot(true);
    m_clipboardClick->setInterval(QApplication::doubleClickInterval());
    connect(m_clipboardClick, &QTimer::timeout, this, [this] {
        // Nothing is shown if a double click has cleared the indicator in the meantime.
        if (m_clipboard->isEnabled())
            ShowMessage(QMessageBox::Information, m_clipboard->text());
    });
    // Each click restarts the timer, so only the last click of a quick series counts.
    connect(m_clipboard, &QPushButton::clicked, m_clipboardClick, qOverload<>(&QTimer::start));
    m_nonNtfs = new ui::CQORExButton(QStringLiteral("Non-NTFS Volume"), this);
    m_nonNtfs->SetPngIcon(179, 16, true);

    m_folderWatch = new QFileSystemWatcher(this);
    connect(m_folderWatch, &QFileSystemWatcher::directoryChanged, this, [this] {
        // One refresh for a burst of changes.
        if (m_folderChangePosted)
            return;
        m_folderChangePosted = true;
        QCoreApplication::postEvent(this, new ui::PrivateMessageEvent(ui::kMsgFolderChanged));
    });
}

void CZALDlg::UpdateRowContexts()
{
    // Adds the drive icon to the shared table on each call and passes its index to both lists as
    // the root rows' icon.
    const int rootIcon = m_app->SmallSystemImageList.add(
        QIcon::fromTheme(QStringLiteral("drive-harddisk"),
                         QFileIconProvider().icon(QFileIconProvider::Drive)),
        QStringLiteral("drive-harddisk"));
    for (CMainList* list : {m_editList, m_browseList}) {
        RowContext c;
        c.listType = list->ListType();
        c.icons = &m_app->SmallSystemImageList;
        // Each list gets the volume list as it is now, so this runs again whenever
        // VolumeFileSystems changes.
        c.volumes = m_app->VolumeFileSystems;
        c.rootIcon = rootIcon;
        list->SetRowContext(c);
    }
}

void CZALDlg::ApplyPlacement(QWidget* window, const WindowSettings& s)
{
    // Width and height both under 10 count as no stored rectangle. For example, 0,0,0,0 gives 1150
    // by 688, centred on the window's screen or the primary one.
    if (s.right - s.left < 10 && s.bottom - s.top < 10) {
        window->resize(1150, 688);
        if (QScreen* screen =
                window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
            QRect r(QPoint(0, 0), window->size());
            r.moveCenter(screen->availableGeometry().center());
            window->move(r.topLeft());
        }
    } else if (s.isMax != 0) {
        // Maximised restores the state only, leaving the size to the window system.
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    } else {
        // Rights and bottoms are exclusive edges: left 100 and right 900 give a width of 800.
        window->setGeometry(s.left, s.top, s.right - s.left, s.bottom - s.top);
    }
}

// ---- views ------------------------------------------------------------------------------

void CZALDlg::SwitchView(int mode)
{
    if (mode == kBrowseMode) {
        // Adding items belongs to the edit list only.
        m_toolbar[0]->setEnabled(false);
        m_currentList = m_browseList;
        UpdateNonNtfsIndicator();
        m_back->show();
        m_browseList->show();
        m_address->show();
        m_editList->hide();
    } else {
        // Any mode other than Browse is treated as Edit, and that value is what gets stored.
        mode = kEditMode;
        m_toolbar[0]->setEnabled(true);
        m_currentList = m_editList;
        m_nonNtfs->hide();
        m_back->hide();
        m_browseList->hide();
        m_address->hide();
        m_editList->show();
    }
    m_viewMode = mode;
    // Stored so that ExitInstance writes the view mode that is being shown.
    m_app->Settings.viewMode = quint8(mode);
    UpdateStatusText();
    // Lists of 300 rows or more are shown as they are, without a reload on switching.
    if (m_currentList->Model()->rowCount() < 300)
        Refresh();
    update();
}

void CZALDlg::Refresh()
{
    // The edit list re-reads all its rows; the browse list lists the open folder again or rebuilds
    // the drives view.
    if (m_currentList == m_editList)
        m_editList->RefreshAllRows(true);
    else if (m_currentFolder.isEmpty())
        ShowDrives();
    else
        OpenFolder(m_currentFolder);
    m_currentList->viewport()->update();
}

void CZALDlg::UpdateStatusText()
{
    const QString format = LoadResString(StringId::StatusSelectedTotal);
    // The resource string is a printf-style format taking the selected count, then the row count.
    m_status->setText(QString::asprintf(format.toUtf8().constData(), m_currentList->SelectedCount(),
                                        m_currentList->Model()->rowCount()));
}

QString CZALDlg::StatusText() const
{
    return m_status->text();
}

bool CZALDlg::IsNtfsVolume(const QString& path)
{
    // An empty path is not NTFS, without asking the volume layer.
    return !path.isEmpty() && volumes::isNtfs(path);
}

void CZALDlg::ShowError(int stringId)
{
    ShowMessage(QMessageBox::Critical, LoadResString(stringId));
}

void CZALDlg::ShowMessage(QMessageBox::Icon icon, const QString& text)
{
    // When a sink is set it takes every message and no box is shown.
    if (m_messageSink) {
        m_messageSink(icon, text);
        return;
    }
    QMessageBox box(icon, QStringLiteral("Velmora"), text, QMessageBox::Ok, this);
    box.exec();
}

void CZALDlg::SetClipboardIndicator(const QString& sourcePath)
{
    m_clipboard->setText(sourcePath);
    m_clipboard->setEnabled(true);
}

void CZALDlg::ClearClipboardIndicator()
{
    // Empties the security clipboard itself, not only the indicator.
    TheSecurityClipboard().clear();
    m_clipboard->setText(QString());
    m_clipboard->setEnabled(false);
}

void CZALDlg::UpdateNonNtfsIndicator()
{
    // Shown only in Browse Mode with a folder open, not in the drives view, when that folder's
    // volume is not NTFS.
    m_nonNtfs->setVisible(m_currentList == m_browseList && !m_currentFolder.isEmpty() &&
                          !IsNtfsVolume(m_currentFolder));
}

// ---- navigation -------------------------------------------------------------------------

void CZALDlg::FillAddressBar()
{
    QStringList mounts;
    for (const Volume& v : m_app->VolumeFileSystems)
        mounts.append(v.mountPoint);
    // The entries are built from the desktop folder and the mount points of the volumes known
    // right now.
    m_entries = std::make_unique<AddressEntries>(
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), mounts);
    RebuildAddressBar();
}

void CZALDlg::RebuildAddressBar()
{
    // Clearing and refilling with signals blocked keeps the dialog's slots from running on the
    // combo box's own changes.
    const QSignalBlocker block(m_address);
    m_address->clear();
    QFileIconProvider provider;
    for (const AddressEntry& e : m_entries->Entries()) {
        QIcon icon;
        switch (e.kind) {
        case AddressEntry::Desktop:
            icon = QIcon::fromTheme(QStringLiteral("user-desktop"),
                                    provider.icon(QFileIconProvider::Desktop));
            break;
        case AddressEntry::Computer:
            icon = QIcon::fromTheme(QStringLiteral("computer"),
                                    provider.icon(QFileIconProvider::Computer));
            break;
        default:
            icon = provider.icon(QFileIconProvider::Folder);
        }
        m_address->addItem(icon, e.text);
        // Navigation reads the path from this role and IndentDelegate reads the level.
        m_address->setItemData(m_address->count() - 1, e.path, kPathRole);
        m_address->setItemData(m_address->count() - 1, e.indent, kIndentRole);
    }
    m_address->setCurrentIndex(m_entries->Selected());
}

void CZALDlg::WatchFolder(const QString& path)
{
    // At most one directory is watched. An empty path leaves none watched.
    const QStringList watched = m_folderWatch->directories();
    if (!watched.isEmpty())
        m_folderWatch->removePaths(watched);
    if (!path.isEmpty())
        m_folderWatch->addPath(path);
}

void CZALDlg::ShowDrives()
{
    WatchFolder(QString());
    // An empty current folder is the drives-view state that other methods test for.
    m_currentFolder.clear();
    m_folderMount.clear();
    QStringList roots;
    for (const Volume& v : m_app->VolumeFileSystems)
        roots.append(v.mountPoint);
    m_browseList->ShowRoots(roots);
    // There is nothing above the drives view.
    m_back->setEnabled(false);
    m_entries->Select(1);
    {
        // The combo box follows the entries' selection with signals blocked, so no navigation is
        // triggered again.
        const QSignalBlocker block(m_address);
        m_address->setCurrentIndex(1);
    }
    UpdateStatusText();
    m_nonNtfs->hide();
}

void CZALDlg::OpenFolder(const QString& path)
{
    // Watching is dropped during the listing and only re-armed for the new folder once the listing
    // is done.
    WatchFolder(QString());
    m_status->setText(LoadResString(StringId::GettingFileList));
    // The extension cache is requested before every listing.
    m_app->FillExtensionIconCache();
    m_currentFolder = path;
    // Remembered so that OnVolumesChanged can tell whether this folder's volume went away.
    m_folderMount = volumes::mountPointOf(path);
    SyncAddressBar(path);
    m_browseList->ListFolder(path);
    m_back->setEnabled(true);
    UpdateNonNtfsIndicator();
    WatchFolder(path);
}

void CZALDlg::GoUp()
{
    // From a mount point, or from the drives view itself, the way up is the drives view.
    if (m_currentFolder.isEmpty() || volumes::isMountPoint(m_currentFolder)) {
        ShowDrives();
        return;
    }
    OpenFolder(paths::parentFolder(m_currentFolder));
}

void CZALDlg::SyncAddressBar(const QString& path)
{
    m_entries->Sync(path, volumes::mountPointOf(path));
    RebuildAddressBar();
}

void CZALDlg::GoToAddressEntry(int index)
{
    const QList<AddressEntry>& entries = m_entries->Entries();
    // Out-of-range indices such as -1 are ignored.
    if (index < 0 || index >= entries.size())
        return;
    const AddressEntry& e = entries.at(index);
    if (e.kind == AddressEntry::Computer) {
        ShowDrives();
        return;
    }
    // Entries without a path do nothing.
    if (e.path.isEmpty())
        return;
    OpenFolder(e.path);
}

void CZALDlg::OnVolumesChanged()
{
    const QList<Volume> now = volumes::list();
    // With a folder open, the change matters only when the folder's volume has gone or the folder
    // no longer exists. In every other case the stored volume list is left as it is.
    if (!m_currentFolder.isEmpty()) {
        const bool stillMounted = std::any_of(now.begin(), now.end(), [this](const Volume& v) {
            return v.mountPoint == m_folderMount;
        });
        if (!stillMounted || !QFileInfo::exists(m_currentFolder)) {
            m_app->VolumeFileSystems = now;
            UpdateRowContexts();
            ShowDrives();
        }
        return;
    }
    // In the drives view, only a shown browse list re-reads the volumes. In Edit Mode the stored
    // list keeps its old contents until the next change.
    if (m_currentList == m_browseList) {
        m_app->FillVolumeFileSystems();
        UpdateRowContexts();
        Refresh();
    }
}

// ---- events -----------------------------------------------------------------------------

bool CZALDlg::event(QEvent* event)
{
    switch (int(event->type())) {
    case ui::kMsgRefreshVisibleList:
        Refresh();
        return true;
    case ui::kMsgRefreshStatusText:
        UpdateStatusText();
        return true;
    case ui::kMsgFolderChanged:
        // Cleared before refreshing, so a change during the refresh posts a new event.
        m_folderChangePosted = false;
        // Only a folder open in Browse Mode is re-listed; other views ignore the change.
        if (!m_currentFolder.isEmpty() && m_currentList == m_browseList)
            Refresh();
        return true;
    case ui::kMsgStartChildApply:
        return HandleAdvancedChildApply(event);
    default:
        return QDialog::event(event);
    }
}

bool CZALDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A double click cancels the pending single-click message and clears the indicator, and the
    // event goes no further.
    if (watched == m_clipboard && event->type() == QEvent::MouseButtonDblClick) {
        m_clipboardClick->stop();
        ClearClipboardIndicator();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CZALDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape never close the main window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---- layout and painting ----------------------------------------------------------------

void CZALDlg::LayoutControls()
{
    // Until the buttons have been given a height, the toolbar row counts as 44 pixels.
    const int h = m_toolbar[0]->height() > 0 ? m_arrangements.Arrangement(0)[0].height() : 44;
    const MainLayout l = MainLayout::Compute(size(), h);
    m_editList->setGeometry(l.editList);
    m_back->setGeometry(l.back);
    // The address bar keeps its own preferred height; only its position and width come from the
    // layout.
    m_address->setGeometry(l.addressBar.x(), l.addressBar.y(), l.addressBar.width(),
                           m_address->sizeHint().height());
    m_browseList->setGeometry(l.browseList);
    m_menu->setGeometry(l.menuButton);
    m_clipboard->setGeometry(l.clipboardButton);
    m_nonNtfs->setGeometry(l.nonNtfsButton);
    m_status->setGeometry(l.status);
    // The arrangement is chosen from the frame width, which includes the window decorations.
    ApplyToolbarArrangement(ToolbarArrangements::ChooseArrangement(frameGeometry().width()));
    update(0, height() - 36, width(), 36);
}

void CZALDlg::ApplyToolbarArrangement(int arrangement)
{
    // Captions and separators change only when the arrangement changes; the geometry is set on
    // every call.
    if (arrangement != m_arrangement) {
        m_arrangement = arrangement;
        for (int k = 0; k < 6; ++k)
            m_toolbar[k]->SetWithText(ToolbarArrangements::CaptionShown(arrangement, k));
        for (QFrame* s : m_separators)
            s->setVisible(ToolbarArrangements::SeparatorsShown(arrangement));
    }
    const ToolbarArrangements::Rects& r = m_arrangements.Arrangement(m_arrangement);
    const int top = r[0].top();
    // The separators sit 12 pixels right of the first and the fourth button, 2 pixels wide and 44
    // tall.
    m_separators[0]->setGeometry(r[0].right() + 12, top, 2, 26 * 2 - 8);
    m_separators[1]->setGeometry(r[3].right() + 12, top, 2, 26 * 2 - 8);
    for (int k = 0; k < 6; ++k) {
        m_toolbar[k]->setGeometry(r[k]);
        m_toolbar[k]->update();
    }
}

void CZALDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Light).darker(115));
    const int h = m_arrangements.Arrangement(0)[0].height();
    // Draws the line under the toolbar at the row height of the first arrangement.
    painter.drawLine(0, h, width(), h);
    if (m_browseList->isVisible())
        painter.drawRect(m_browseList->geometry().adjusted(-1, -1, 0, 0));
}

void CZALDlg::showEvent(QShowEvent* event)
{
    // Placement is applied on the first show only. Later shows keep whatever geometry the window
    // has.
    if (!m_placed) {
        m_placed = true;
        ApplyPlacement(this, m_app->Settings);
        LayoutControls();
    }
    QDialog::showEvent(event);
}

void CZALDlg::StorePlacement()
{
    // Nothing is stored before the first placement or while minimised.
    if (!m_placed || isMinimized())
        return;
    if (isMaximized()) {
        // Maximised sets only the flag. The rectangle from before the maximise is kept, rather
        // than being overwritten by the maximised geometry.
        m_app->Settings.isMax = 1;
        return;
    }
    m_app->Settings.setRect(geometry());
    m_app->Settings.isMax = 0;
}

void CZALDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
    StorePlacement();
}

void CZALDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    StorePlacement();
}

void CZALDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        StorePlacement();
}

void CZALDlg::closeEvent(QCloseEvent* event)
{
    // The rectangle is kept also when maximised, so that the next start knows both.
    if (m_placed && !isMinimized())
        m_app->Settings.setRect(geometry());
    QDialog::closeEvent(event);
    if (event->isAccepted())
        done(QDialog::Rejected);
}

} // namespace zal
