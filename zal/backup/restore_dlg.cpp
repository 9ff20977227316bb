/*
 * A non-modal restore dialog. It lists either a backup file's records or the default locations,
 * and restores them on a worker thread. StartRestore copies the rows into jobs, hides the list
 * behind a progress bar, and runs a RestoreWorker on its own QThread. Queued rowDone signals fill
 * in the status words and move the bar. finished brings the list back, posts a refresh to the
 * target, and emits restoreFinished. While a restore runs, Open, Restore, close and Escape are all
 * refused.
 */
#include "zal/backup/restore_dlg.h"

#include "zal/advanced/advanced_dlg.h"
#include "zal/backup/restore_list_model.h"
#include "zal/backup/restore_worker.h"
#include "zal/platform/logging.h"
#include "zal/res/menu_158.h"
#include "zal/res/string_table.h"
#include "zal/security/default_locations.h"
#include "zal/security/security_clipboard.h"
#include "zal/ui/list_setup.h"
#include "zal/ui/png_image.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/qor_progress_ctrl.h"
#include "zal/ui/show_popup_menu.h"
#include "zal/ui/ui_environment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTreeView>
#include <algorithm>

namespace zal {
namespace {

constexpr int kStatusWords = 205;    // "Succeed;Failed;File not found;"
constexpr int kDefaultsText = 206;   // description of defaults mode
constexpr int kIndicatorWords = 182; // field 0: "(Backup)"
constexpr QColor kBandColor(0, 175, 125);
constexpr int kRowHeight = 25;

// Skipped yields empty text, which OnRowDone treats as leaving the cell as it is.
QString StatusWord(RestoreOutcome outcome)
{
    switch (outcome) {
    case RestoreOutcome::Succeeded:
        return LoadResStringField(kStatusWords, 0);
    case RestoreOutcome::Failed:
        return LoadResStringField(kStatusWords, 1);
    case RestoreOutcome::NotFound:
        return LoadResStringField(kStatusWords, 2);
    case RestoreOutcome::Skipped:
        break;
    }
    return {};
}

} // namespace

QString BackupFileFilter()
{
    return QStringLiteral("Security Settings Backup File (*.SBAK)");
}

// m_refreshTarget starts as the parent; OnRestoreFinished posts the list refresh there, falling
// back to parent().
CRestoreDlg::CRestoreDlg(const QString& backupPath, RestoreMode mode, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_backupPath(backupPath), m_refreshTarget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Restore"));
    setWindowIcon(ui::LoadAppIcon());
    setMinimumSize(kMinimumSize);
    resize(820, 560);
    // This text is painted below the band: the file path in backup mode, the resource description
    // otherwise.
    m_description = mode == RestoreMode::Backup ? backupPath : LoadResString(kDefaultsText);
    // These are the default callables; the places that use them check that they are set before
    // calling.
    m_viewer = [](QWidget* owner, const QString& path, const QByteArray& descriptor,
                  bool isFolder) { ShowDescriptorReadOnly(owner, path, descriptor, isFolder); };
    m_chooseFile = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, QString(), QString(), BackupFileFilter());
    };
    CreateControls();
    LayoutControls();
    // Backup mode with no path starts empty until Open Backup file supplies one.
    if (mode == RestoreMode::Defaults || !backupPath.isEmpty())
        LoadList();
}

CRestoreDlg::~CRestoreDlg()
{
    // Only a parent going away can destroy a dialog whose worker still runs; its rows were
    // copied for the worker, so waiting is all that is left.
    if (m_thread) {
        // Waiting comes before deleting because destroying a QThread that is still running is an
        // error in Qt.
        m_thread->wait();
        delete m_thread;
    }
}

void CRestoreDlg::CreateControls()
{
    m_model = new RestoreListModel(m_mode, this);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("list%1").arg(kIdList));
    m_list->setModel(m_model);
    ui::SetupCustomDrawList(m_list, kRowHeight, ui::kListExplorerLook | ui::kListHeaderDragDrop);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setItemsExpandable(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Right-button release on the viewport is caught in eventFilter instead, to show the popup.
    m_list->setContextMenuPolicy(Qt::NoContextMenu);
    m_list->header()->setSectionsMovable(true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const auto widths = RestoreListModel::ColumnWidths(m_mode);
    for (int c = 0; c < kRestoreColumnCount; ++c)
        m_list->header()->resizeSection(c, widths[c]);
    ui::FitColumnsToCaptions(m_list->header(), kRestoreColPath);
    if (m_mode == RestoreMode::Backup)
        m_list->header()->moveSection(kRestoreColStatusOrFs, kRestoreColumnCount - 1);
    // The list filter catches the Copy shortcut; the viewport filter catches right-button
    // releases.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            ViewSelectedRow();
    });

    m_restore = new QPushButton(QStringLiteral("Restore"), this);
    m_restore->setObjectName(QStringLiteral("button%1").arg(kIdRestore));
    connect(m_restore, &QPushButton::clicked, this, &CRestoreDlg::StartRestore);

    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("button%1").arg(kIdClose));
    m_close->hide();
    connect(m_close, &QPushButton::clicked, this, &CRestoreDlg::close);

    // Its text is painted into the band.
    m_header = new QLabel(QStringLiteral("Restore Security settings"), this);
    m_header->setObjectName(QStringLiteral("static%1").arg(kIdHeader));
    m_header->hide();

    m_open = new QPushButton(QStringLiteral("Open Backup file..."), this);
    m_open->setObjectName(QStringLiteral("button%1").arg(kIdOpen));
    m_open->setVisible(m_mode == RestoreMode::Backup);
    connect(m_open, &QPushButton::clicked, this, [this] {
        const QString path = m_chooseFile ? m_chooseFile(this) : QString();
        if (!path.isEmpty())
            OpenBackup(path);
    });

    m_bar = new ui::CQORProgressCtrl(this);
    m_bar->setObjectName(QStringLiteral("bar%1").arg(kIdBar));
    m_bar->SetMarquee(false);
    m_bar->hide();
}

void CRestoreDlg::LayoutControls()
{
    const QRect client = rect();
    const int right = client.right() + 1;
    const int bottom = client.bottom() + 1;
    // For an 820x560 client, the list spans (15,100) to (804,504), and the buttons sit at y = 520
    // below it.
    const QRect listRect(QPoint(15, 100), QPoint(right - 15 - 1, bottom - 55 - 1));
    m_list->setGeometry(listRect);
    m_restore->setGeometry(right - 105, bottom - 40, 90, 25);
    m_close->setGeometry(right - 105 - 100, bottom - 40, 90, 25);
    m_open->setGeometry(15, bottom - 40, 125, 25);
    // The bar appears only while the list is hidden, across the middle of the list's area: 100 +
    // 405 / 2 = 302 in the example above.
    m_bar->setGeometry(listRect.left(), listRect.top() + listRect.height() / 2, listRect.width(),
                       25);
}

void CRestoreDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

void CRestoreDlg::paintEvent(QPaintEvent*)
{
    // Composed off screen and copied in one step.
    QPixmap canvas(size() * devicePixelRatioF());
    canvas.setDevicePixelRatio(devicePixelRatioF());
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        const int right = width();
        const int bottom = height();
        p.fillRect(QRect(0, 0, right, kBandHeight), kBandColor);
        QFont bandFont(QStringLiteral("Tahoma"));
        bandFont.setPixelSize(28);
        bandFont.setWeight(QFont::Normal);
        p.setFont(bandFont);
        p.setPen(Qt::white);
        p.drawText(QRect(15, 0, right - 15, kBandHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_header->text());

        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        // The description fills y 50 to 99 and is elided in the middle, so both ends of a long
        // path stay visible.
        const QRect descriptionRect(QPoint(15, 50), QPoint(right - 1, 100 - 1));
        p.drawText(
            descriptionRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            fontMetrics().elidedText(m_description, Qt::ElideMiddle, descriptionRect.width() - 15));
        // The time text starts at x 160, right of the Open button (15 to 140), in the bottom
        // 55-pixel strip.
        const QRect timeRect(QPoint(160, bottom - 55), QPoint(right - 1, bottom - 1));
        p.drawText(timeRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_timeText);
    }
    QPainter(this).drawPixmap(0, 0, canvas);
}

void CRestoreDlg::LoadList()
{
    if (m_mode == RestoreMode::Backup) {
        LoadBackupFile();
    } else {
        // m_defaultsSource, when set, replaces the real location listing.
        const QList<DefaultLocationRow> locations =
            m_defaultsSource ? m_defaultsSource() : ListDefaultLocations();
        m_model->SetRows(MakeDefaultRows(locations));
    }
    // Repaints the description and time text, which are drawn by paintEvent rather than by child
    // widgets.
    update();
}

void CRestoreDlg::LoadBackupFile()
{
    // Clearing first means a file that fails to open or parse leaves an empty list and no time
    // text.
    m_model->Clear();
    m_timeText.clear();
    QFile file(m_backupPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcSecurity) << "backup file" << m_backupPath << "can't be opened";
        return;
    }
    BackupContents contents;
    if (ReadBackup(file, &contents) != BackupReadStatus::Ok) {
        ShowMessage(QStringLiteral("Unknown file format !"));
        return;
    }
    // A short file is only logged; its complete records are still listed.
    if (contents.items.size() < qsizetype(contents.declaredCount))
        qCDebug(lcSecurity) << "backup file" << m_backupPath << "holds" << contents.items.size()
                            << "of" << contents.declaredCount << "records";
    m_timeText = contents.creationTime;
    m_model->SetRows(MakeBackupRows(contents));
}

void CRestoreDlg::OpenBackup(const QString& path)
{
    // Refused during a restore, because rowDone addresses model rows by index and a new list would
    // misplace its words.
    if (IsRestoring())
        return;
    m_model->Clear();
    m_backupPath = path;
    m_description = path;
    LoadList();
}

void CRestoreDlg::StartRestore()
{
    if (IsRestoring())
        return;
    QList<RestoreJobRow> jobs;
    const QList<RestoreRow>& rows = m_model->Rows();
    for (int i = 0; i < rows.size(); ++i) {
        const RestoreRow& row = rows.at(i);
        // Each job carries its row index for rowDone. Backup mode restores every row; defaults
        // mode only the checked ones.
        jobs.append({i, row.path, row.descriptor, row.owner(),
                     m_mode == RestoreMode::Backup || row.checked});
    }

    m_restore->setEnabled(false);
    m_open->setEnabled(false);
    m_list->hide();
    // The range is at least 1, so an empty list gives 0..1 rather than an empty range.
    m_bar->SetRange(0, float(qMax<qsizetype>(rows.size(), 1)));
    m_bar->SetPos(0);
    m_bar->show();
    m_bar->StartAnimation(ui::CQORProgressCtrl::kAnimationPeriodMs);

    // The thread has no parent; OnRestoreFinished or the destructor deletes it.
    m_thread = new QThread;
    auto* worker = new RestoreWorker(std::move(jobs));
    worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, worker, &RestoreWorker::run);
    // Queued, so these slots run in the dialog's thread and may touch widgets.
    connect(worker, &RestoreWorker::rowDone, this, &CRestoreDlg::OnRowDone, Qt::QueuedConnection);
    connect(worker, &RestoreWorker::finished, this, &CRestoreDlg::OnRestoreFinished,
            Qt::QueuedConnection);
    // Direct: the thread object lives here, and the dialog waits for the thread to end.
    connect(worker, &RestoreWorker::finished, m_thread, &QThread::quit, Qt::DirectConnection);
    // The worker is deleted only after its thread has stopped.
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    m_thread->start();
}

void CRestoreDlg::OnRowDone(int row, int outcome, int position)
{
    // The defaults list keeps its File system column: only the backup list has a Status column.
    const QString word = StatusWord(RestoreOutcome(outcome));
    if (StatusShown() && !word.isEmpty())
        m_model->SetText(row, kRestoreColStatusOrFs, word);
    // The worker supplies the position, so the bar follows its count rather than the row index.
    m_bar->SetPos(float(position));
}

void CRestoreDlg::OnRestoreFinished()
{
    if (m_thread) {
        // quit is called directly from the worker, but the thread may still be unwinding when this
        // queued slot runs; wait ensures it has ended before deletion.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_bar->StopAnimation();
    m_bar->hide();
    m_list->show();
    m_restore->setEnabled(true);
    m_open->setEnabled(true);
    // Posted, not sent, so the target refreshes from its own event loop after this slot returns.
    QObject* target = m_refreshTarget ? m_refreshTarget : parent();
    if (target)
        QCoreApplication::postEvent(target,
                                    new ui::PrivateMessageEvent(ui::kMsgRefreshVisibleList));
    emit restoreFinished();
}

QList<int> CRestoreDlg::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows follows the order of selection; sorting makes first() the topmost row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CRestoreDlg::CopySelectedRow()
{
    const QList<int> rows = SelectedRows();
    // Copy needs exactly one row; the popup disables it otherwise.
    if (rows.size() != 1)
        return;
    const RestoreRow& row = m_model->Row(rows.first());
    SecurityClipboard& clipboard = TheSecurityClipboard();
    clipboard.clear();
    clipboard.descriptor = row.descriptor;
    clipboard.ownerName = row.owner();
    clipboard.sourcePath = row.path;
    // The indicator is the path, a space, and field 0 of string 182; it is shown only if
    // m_setIndicator is set.
    const QString indicator = row.path + QLatin1Char(' ') + LoadResStringField(kIndicatorWords, 0);
    if (m_setIndicator)
        m_setIndicator(indicator);
}

void CRestoreDlg::ViewSelectedRow()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    const RestoreRow& row = m_model->Row(rows.first());
    if (m_viewer)
        m_viewer(this, row.path, row.descriptor, row.kind != kRestoreKindFile);
}

void CRestoreDlg::ShowPopup()
{
    const bool one = SelectedRows().size() == 1;
    // Copy and Advanced are enabled only for a single selection; the chosen command id comes back
    // as the return value.
    const int command = ui::ShowPopupMenu(
        res::kPopupRestore, this, ui::kTrackReturnCmd, [one](ui::CPNGMenu&, QMenu* popup) {
            for (QAction* action : popup->actions()) {
                const int id = action->data().toInt();
                if (id == res::kCmdRestoreCopy || id == res::kCmdRestoreAdvanced)
                    action->setEnabled(one);
            }
        });
    if (command == res::kCmdRestoreCopy)
        CopySelectedRow();
    else if (command == res::kCmdRestoreAdvanced)
        ViewSelectedRow();
}

bool CRestoreDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            CopySelectedRow();
            // Consumed, so the view's own copy handling does not run as well.
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        ShowPopup();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool CRestoreDlg::event(QEvent* event)
{
    // The bar's "full" message means nothing here.
    if (int(event->type()) == ui::kMsgBarFull)
        return true;
    if (event->type() == ui::kCommandEventType) {
        const int id = static_cast<ui::CommandEvent*>(event)->id();
        if (id == res::kCmdRestoreCopy)
            CopySelectedRow();
        else if (id == res::kCmdRestoreAdvanced)
            ViewSelectedRow();
        // Every command event is consumed, including ids not handled here.
        return true;
    }
    return QDialog::event(event);
}

void CRestoreDlg::closeEvent(QCloseEvent* event)
{
    if (IsRestoring()) {
        event->ignore();
        return;
    }
    // The dialog deletes itself on close, and its rows are dropped first.
    m_model->Clear();
    QDialog::closeEvent(event);
}

void CRestoreDlg::reject()
{
    // Escape closes like the title bar's button, and likewise not while restoring.
    if (!IsRestoring())
        QDialog::reject();
}

void CRestoreDlg::ShowMessage(const QString& text)
{
    // m_messageSink, when set, takes the text instead of a modal box.
    if (m_messageSink) {
        m_messageSink(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Velmora"), text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace zal
