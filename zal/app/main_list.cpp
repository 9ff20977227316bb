/*
 * Fills one of the main lists on a worker thread and applies the results on the GUI thread. Each
 * fill is a Job owned by m_job. StartJob stops any earlier job, gives the new one a fresh serial
 * and runs a QThread that computes rows and posts them back in batches through queued calls.
 * ApplyBatch, ApplyRefresh and FinishJob look up the serial with CurrentJob, so results of a
 * replaced or cancelled job are dropped. While a job that adds paths runs, other fills wait in
 * m_queued, and FinishJob starts them one at a time.
 */
#include "zal/app/main_list.h"

#include "zal/app/main_list_model.h"
#include "zal/bulk/working_tip_dlg.h"
#include "zal/platform/volumes.h"
#include "zal/res/string_table.h"
#include "zal/ui/list_setup.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/show_popup_menu.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QThread>
#include <QUrl>

namespace zal {

// Everything one fill needs, copied from the list when the job is made so the worker never reads
// the model or the widget. The worker writes only to paths (for a listing), rows and the wait
// dialog's progress.
struct CMainList::Job
{
    enum Mode
    {
        Append,  // paths appended
        Listing, // folder listed, then sorted
        Refresh, // rows recomputed in place
    };
    Mode mode = Append;
    QStringList paths;
    QString folder;
    QList<QPair<int, ObjectRow>> rows; // Refresh: row number and its current data
    quint64 generation = 0;            // Refresh: the row set the rows belong to
    // Refresh only: passed to RefreshRowData, which marks the rows whose path no longer exists.
    bool checkExists = false;
    // Append only: ApplyBatch selects each batch it inserts.
    bool select = false;
    // A copy of m_context taken when the job is made, so a SetRowContext call during the fill does
    // not reach this job.
    RowContext context;
    bulk::CWorkingTipDlg* wait = nullptr; // deleted on the GUI thread once the worker is joined
    // Set by CancelFill on the GUI thread and read by the worker before each row and while it
    // waits for the dialog; it is atomic because both threads use it.
    std::atomic<bool> cancelled{false};
    bool addsPaths = false; // rows the user added: never cancelled by another fill
    quint64 serial = 0;     // tells a replaced job's late results from the current job's
};

namespace {

// A batch is posted once it holds 200 rows or 100 ms have passed since the last post. The time is
// checked only after a row is added, so one slow row delays the post.
constexpr int kBatchRows = 200;
constexpr int kBatchMs = 100;

} // namespace

CMainList::CMainList(int listType, QWidget* parent)
    : CZALListCtrl(parent), m_model(new MainListModel(listType, this))
{
    m_context.listType = listType;
    setModel(m_model);
    // Widths for the six columns, in model column order.
    static constexpr int kWidths[kColumnCount] = {300, 120, 135, 160, 170, 200};
    for (int c = 0; c < kColumnCount; ++c)
        setColumnWidth(c, kWidths[c]);
    // The browse list narrows its last column and moves it to visual position 3. Only the header
    // order changes; the model's column numbers stay the same.
    if (listType == kListBrowse) {
        setColumnWidth(kColLast, 70);
        header()->moveSection(kColLast, 3); // File system before the access column
    }
    ui::FitColumnsToCaptions(header());
    // Only the edit list takes drops, and dropEvent checks the list type again.
    setAcceptDrops(listType == kListEdit);
    setDragDropMode(listType == kListEdit ? QAbstractItemView::DropOnly
                                          : QAbstractItemView::NoDragDrop);
    // A header click sorts only when no fill is running or queued. A sort bumps the model's
    // generation, so the results of a running refresh would be dropped, and appended batches would
    // land below the sorted rows.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!IsFilling())
            m_model->SortByHeader(column);
    });
}

CMainList::~CMainList()
{
    // Queued fills capture this. They are dropped before the running job is stopped.
    m_queued.clear();
    // CancelFill blocks until the worker returns, so the worker never uses its Job after the Job
    // is freed.
    CancelFill();
}

bool CMainList::QueueBehindAdd(std::function<void()> start)
{
    // Only a running add makes later fills wait; any other running job is simply replaced when
    // StartJob calls CancelFill. Example: RefreshAllRows called during AddPaths is stored here,
    // and FinishJob runs it once the add completes.
    if (!m_job || !m_job->addsPaths)
        return false;
    m_queued.push_back(std::move(start));
    return true;
}

int CMainList::ListType() const
{
    return m_model->ListType();
}

void CMainList::CancelFill()
{
    if (!m_job)
        return;
    // Raised before the join, so the worker returns at its next check instead of finishing all its
    // rows.
    m_job->cancelled = true;
    if (m_thread) {
        // Posts the worker already queued may still be waiting in the event queue; their serial no
        // longer matches a current job, so they do nothing.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    // A dialog still in exec() is ended with Rejected, which lets the blocked StartJob return.
    // deleteLater keeps the dialog alive until control is back in the event loop.
    if (m_job->wait) {
        m_job->wait->done(QDialog::Rejected);
        m_job->wait->deleteLater();
    }
    // The job is freed only after the join, which keeps the worker's raw pointer valid for its
    // whole run.
    m_job.reset();
}

void CMainList::StartJob(std::unique_ptr<Job> job, bool withWaitDialog)
{
    // A running job is stopped and joined first, so at most one worker and one Job exist at a
    // time.
    CancelFill();
    // The QPointer becomes null if the dialog is deleted, so the check before exec does not use a
    // freed dialog.
    QPointer<bulk::CWorkingTipDlg> dialog;
    if (withWaitDialog) {
        dialog = new bulk::CWorkingTipDlg(false, window());
        job->wait = dialog.data();
    }
    // Serials grow by one per job and are never reused, so each post from an earlier job fails the
    // comparison in CurrentJob.
    job->serial = ++m_serial;
    m_job = std::move(job);
    // The worker gets a raw pointer. The Job stays owned by m_job, and every path that frees it
    // joins the thread first.
    Job* j = m_job.get();
    const quint64 serial = j->serial;
    QPointer<CMainList> self(this);
    m_thread = QThread::create([j, self, serial] {
        // Runs fn on the list's own thread through a queued call, and only while the list still
        // exists.
        const auto post = [&](auto fn) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, fn = std::move(fn)]() mutable {
                    if (self)
                        fn();
                },
                Qt::QueuedConnection);
        };
        // With a wait dialog, work starts only once the dialog reports it is shown for the worker.
        // The worker polls every 200 ms and stops waiting on cancel.
        if (j->wait) {
            while (!j->wait->IsShownForWorker() && !j->cancelled)
                QThread::msleep(200);
        }
        // A listing first turns the folder's entries into full paths, hidden and system entries
        // included and unsorted. After that it runs as an append.
        if (j->mode == Job::Listing) {
            const QDir dir(j->folder);
            const QStringList names =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                              QDir::NoSort);
            // Example: /data gives /data/ followed by the name, while a folder that already ends
            // in a slash, such as /, does not get a second one.
            const QString prefix =
                j->folder.endsWith(QLatin1Char('/')) ? j->folder : j->folder + QLatin1Char('/');
            for (const QString& name : names)
                j->paths.append(prefix + name);
        }
        QElapsedTimer sinceBatch;
        sinceBatch.start();
        // A refresh recomputes each copied row and posts pairs of row number and data. The model
        // accepts a pair only if its generation and path still match.
        if (j->mode == Job::Refresh) {
            QList<QPair<int, ObjectRow>> batch;
            for (auto& [row, data] : j->rows) {
                if (j->cancelled)
                    return;
                RefreshRowData(&data, j->checkExists, j->context);
                batch.append({row, data});
                // Example: 450 fast rows are posted as 200 and 200, and the final post after the
                // loop carries 50.
                if (batch.size() >= kBatchRows || sinceBatch.elapsed() > kBatchMs) {
                    // The batch is moved into the closure, then cleared so the moved-from list is
                    // reused in a known empty state.
                    post([self, serial, b = std::move(batch)] { self->ApplyRefresh(serial, b); });
                    batch.clear();
                    sinceBatch.restart();
                }
            }
            // This final post may carry an empty batch, in which case ApplyRefresh changes
            // nothing.
            post([self, serial, b = std::move(batch)] { self->ApplyRefresh(serial, b); });
        } else {
            const qsizetype n = j->paths.size();
            QList<ObjectRow> batch;
            for (qsizetype i = 0; i < n; ++i) {
                if (j->cancelled)
                    return;
                // The row's position in the path list becomes its item index.
                batch.append(MakeRow(j->paths.at(i), int(i), j->context));
                // Progress is the integer percent of rows done before this one. Example: with 300
                // paths, row 150 reports 15000 / 300 = 50.
                if (j->wait && j->wait->IsShownForWorker())
                    j->wait->PostProgress(float(i * 100 / n));
                if (batch.size() >= kBatchRows || sinceBatch.elapsed() > kBatchMs) {
                    post([self, serial, b = std::move(batch)] { self->ApplyBatch(serial, b); });
                    batch.clear();
                    sinceBatch.restart();
                }
            }
            // ApplyBatch ignores an empty final batch.
            post([self, serial, b = std::move(batch)] { self->ApplyBatch(serial, b); });
        }
        if (j->wait && j->wait->IsShownForWorker()) {
            j->wait->PostProgress(100);
            j->wait->PostClose();
        }
        // Posted after all batches, so queued-call order ensures every batch is applied before
        // FinishJob runs. A cancelled worker returns early and never posts it.
        post([self, serial] { self->FinishJob(serial); });
    });
    m_thread->start();
    if (dialog) {
        emit waitDialogOpened();
        // exec runs a nested event loop, where the batches and FinishJob are handled; the call
        // returns once the dialog is done.
        dialog->exec();
    }
}

CMainList::Job* CMainList::CurrentJob(quint64 serial) const
{
    // Null when no job runs or when the serial belongs to a replaced job. Every GUI-side handler
    // of worker results starts with this check.
    return m_job && m_job->serial == serial ? m_job.get() : nullptr;
}

void CMainList::ApplyBatch(quint64 serial, QList<ObjectRow> rows)
{
    Job* job = CurrentJob(serial);
    if (!job || rows.isEmpty())
        return;
    // Batches always go to the end, so rows keep the order of their paths across batches.
    const int first = m_model->rowCount();
    m_model->InsertRows(first, rows);
    // Only the new range is added to the selection; AddPaths cleared the old selection before
    // starting. Example: first 10 with 5 rows selects rows 10 to 14 across all columns.
    if (job->select) {
        const QItemSelection range(m_model->index(first, 0),
                                   m_model->index(first + int(rows.size()) - 1, kColumnCount - 1));
        selectionModel()->select(range, QItemSelectionModel::Select);
    }
}

void CMainList::ApplyRefresh(quint64 serial, QList<QPair<int, ObjectRow>> rows)
{
    Job* job = CurrentJob(serial);
    if (!job)
        return;
    // UpdateRow refuses a pair when the row set changed after the job copied it or when the row
    // now holds another path.
    for (const auto& [row, data] : rows)
        m_model->UpdateRow(job->generation, row, data);
}

void CMainList::FinishJob(quint64 serial)
{
    Job* job = CurrentJob(serial);
    if (!job)
        return;
    // The worker posts this call last, so the join waits only for its lambda to return.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    if (job->wait)
        job->wait->deleteLater();
    // A listing is sorted once, after all its rows are in, with the stored column and direction.
    if (job->mode == Job::Listing)
        m_model->SortStored();
    // m_job is cleared before the next queued fill starts, so that fill's QueueBehindAdd sees no
    // running add and runs at once.
    m_job.reset();
    viewport()->update();
    PostStatus();
    // fillFinished is emitted only when the queue is empty; a queued fill emits it when it
    // finishes in turn.
    if (!m_queued.empty()) {
        std::function<void()> next = std::move(m_queued.front());
        m_queued.erase(m_queued.begin());
        next();
        return;
    }
    emit fillFinished();
}

void CMainList::PostStatus()
{
    // Posted, not sent, so the target refreshes its status text when it next processes events.
    if (m_statusTarget)
        QCoreApplication::postEvent(m_statusTarget,
                                    new ui::PrivateMessageEvent(ui::kMsgRefreshStatusText));
}

void CMainList::AddPaths(const QStringList& paths, bool select)
{
    // While another add runs, this call is replayed later with the same copied arguments.
    if (QueueBehindAdd([this, paths, select] { AddPaths(paths, select); }))
        return;
    // Cleared now so ApplyBatch can add just the new rows to the selection.
    if (select)
        clearSelection();
    auto job = std::make_unique<Job>();
    job->mode = Job::Append;
    job->paths = paths;
    job->select = select;
    job->addsPaths = true;
    job->context = m_context;
    // The wait dialog appears only above kWaitDialogThreshold paths, and then StartJob blocks in
    // the dialog until it is done.
    StartJob(std::move(job), paths.size() > kWaitDialogThreshold);
}

void CMainList::DropPaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // Only the first item's volume is checked, as a drop comes from one place.
    if (!volumes::isNtfs(paths.first())) {
        if (m_showError)
            m_showError(StringId::OnlyNtfs);
        return;
    }
    // Dropped rows are selected once they arrive.
    AddPaths(paths, true);
    viewport()->update();
}

void CMainList::ListFolder(const QString& folder)
{
    if (QueueBehindAdd([this, folder] { ListFolder(folder); }))
        return;
    // The running job is stopped before the old rows are cleared, so none of its batches land in
    // the new listing.
    CancelFill();
    m_model->Clear();
    auto job = std::make_unique<Job>();
    job->mode = Job::Listing;
    job->folder = folder;
    job->context = m_context;
    StartJob(std::move(job), false);
}

void CMainList::ShowRoots(const QStringList& mountPoints)
{
    if (QueueBehindAdd([this, mountPoints] { ShowRoots(mountPoints); }))
        return;
    CancelFill();
    m_model->Clear();
    auto job = std::make_unique<Job>();
    // Roots are appended in the given order and, unlike a listing, never sorted.
    job->mode = Job::Append;
    job->paths = mountPoints;
    job->context = m_context;
    StartJob(std::move(job), false);
}

void CMainList::RefreshAllRows(bool checkExists)
{
    if (QueueBehindAdd([this, checkExists] { RefreshAllRows(checkExists); }))
        return;
    // The rows stay in place; only their data is recomputed.
    CancelFill();
    auto job = std::make_unique<Job>();
    job->mode = Job::Refresh;
    job->checkExists = checkExists;
    // The generation and a copy of every row are taken now. If the row set changes before a result
    // arrives, UpdateRow drops that result.
    job->generation = m_model->generation();
    job->context = m_context;
    for (int r = 0; r < m_model->rowCount(); ++r)
        job->rows.append({r, m_model->Row(r)});
    StartJob(std::move(job), false);
}

void CMainList::RefreshRow(int row, bool checkExists)
{
    // Works on the GUI thread for one row and ignores rows out of range.
    if (row < 0 || row >= m_model->rowCount())
        return;
    ObjectRow data = m_model->Row(row);
    RefreshRowData(&data, checkExists, m_context);
    m_model->UpdateRow(m_model->generation(), row, data);
}

void CMainList::RefreshSelectedRows()
{
    // Skipped while a fill runs or is queued.
    if (IsFilling())
        return;
    for (int row : SelectedRows())
        RefreshRow(row, false);
}

QList<int> CMainList::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // Sorted ascending so callers get rows in list order, whatever order the selection model
    // reports.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CMainList::RemoveSelectedRows()
{
    // Refused while a fill runs or is queued; removing rows bumps the generation that a running
    // refresh relies on.
    if (IsFilling())
        return;
    m_model->RemoveRowsAt(SelectedRows());
    PostStatus();
}

void CMainList::ClearRows()
{
    // Emptying the list is the user's own choice; what was still to come goes with it.
    m_queued.clear();
    // The queue was emptied first, so no queued fill starts after the cancel.
    CancelFill();
    m_model->Clear();
}

void CMainList::OpenSelectedItems()
{
    // Results are not looked at: a missing handler is no error of ours.
    for (int row : SelectedRows())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_model->Row(row).item.path));
}

void CMainList::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags with URLs over the edit list are accepted; other drags show no drop target.
    if (ListType() == kListEdit && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainList::dragMoveEvent(QDragMoveEvent* event)
{
    if (ListType() == kListEdit && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainList::dropEvent(QDropEvent* event)
{
    // A drop during a fill is ignored and not accepted.
    if (ListType() != kListEdit || IsFilling())
        return;
    QStringList paths;
    // Non-local URLs are skipped, and each path is cleaned of redundant separators and dot parts.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(QDir::cleanPath(url.toLocalFile()));
    // The action is accepted even when DropPaths then refuses the paths for their file system.
    event->acceptProposedAction();
    DropPaths(paths);
}

void CMainList::contextMenuEvent(QContextMenuEvent*)
{
    // A handler set by the owner takes precedence over the default popup.
    if (m_showPopup) {
        m_showPopup();
        return;
    }
    // The choice reaches the main window as a command.
    ui::ShowPopupMenu(1, window()); // "MainPop"
}

void CMainList::mouseReleaseEvent(QMouseEvent* event)
{
    CZALListCtrl::mouseReleaseEvent(event);
    // Runs after the base class has updated the selection, so the status text reflects the new
    // selection.
    PostStatus();
}

void CMainList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click off the rows, or during a fill, does nothing.
    if (!index.isValid() || IsFilling())
        return;
    const ObjectRow& row = m_model->Row(index.row());
    // In the browse list, a folder or root is handed to the owner to enter. Any other item, and
    // every item of the edit list, opens all selected items, not only the clicked one.
    if (ListType() == kListBrowse && (row.item.kind == kKindFolder || row.item.kind == kKindRoot)) {
        emit folderActivated(row.item.path, row.item.accessState == 2);
        return;
    }
    OpenSelectedItems();
}

} // namespace zal
