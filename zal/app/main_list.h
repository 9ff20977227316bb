#pragma once

#include "zal/app/object_item.h"
#include "zal/app/zal_list_ctrl.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace zal {

class MainListModel;

// One of the main window's two lists. Rows are computed by one worker thread at a time (adding,
// dropping, listing a folder, refreshing); the worker never touches the model or a widget: it
// computes rows from paths copied at its start and hands them to the user-interface thread in
// batches by queued calls. A batch of a job that has been replaced is dropped.
class CMainList : public CZALListCtrl
{
    Q_OBJECT
public:
    static constexpr int kWaitDialogThreshold = 300; // more items than this show the wait dialog

    CMainList(int listType, QWidget* parent = nullptr);
    ~CMainList() override;

    int ListType() const;
    MainListModel* Model() const { return m_model; }
    void SetRowContext(const RowContext& context) { m_context = context; }
    const RowContext& Context() const { return m_context; }
    // Receiver of the status-text message posted after every fill and click.
    void SetStatusTarget(QObject* target) { m_statusTarget = target; }
    // Shows an error string (the main window's ShowError).
    void SetErrorHandler(std::function<void(int)> handler) { m_showError = std::move(handler); }
    // Shows the right-click menu (the main window's, with its enabling rules).
    void SetPopupHandler(std::function<void()> handler) { m_showPopup = std::move(handler); }

    bool IsFilling() const { return m_job != nullptr || !m_queued.empty(); }
    // Stops a running fill and waits for its thread.
    void CancelFill();

    // Appends rows for paths on a worker; with more than 300 paths the wait dialog covers it.
    // `select`: clear the selection first and select every added row.
    void AddPaths(const QStringList& paths, bool select);
    // Dropped files: the first one must be on NTFS, else error 200 and nothing is added.
    void DropPaths(const QStringList& paths);
    // Replaces the rows with the contents of a folder, sorted with the stored column.
    void ListFolder(const QString& folder);
    // Replaces the rows with the given volume roots, in that order.
    void ShowRoots(const QStringList& mountPoints);
    // RefreshRow on every row on a worker.
    void RefreshAllRows(bool checkExists);

    void RefreshRow(int row, bool checkExists);
    void RefreshSelectedRows();
    void RemoveSelectedRows();
    void ClearRows();
    void OpenSelectedItems();
    QList<int> SelectedRows() const;
    int SelectedCount() const { return int(SelectedRows().size()); }

signals:
    void fillFinished();
    void waitDialogOpened();
    // Double click on a folder of the browse list (denied: the user may not read it).
    void folderActivated(const QString& path, bool denied);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Job;
    void StartJob(std::unique_ptr<Job> job, bool withWaitDialog);
    // Queues `start` when rows are being added; false when it may run now.
    bool QueueBehindAdd(std::function<void()> start);
    Job* CurrentJob(quint64 serial) const;
    void ApplyBatch(quint64 serial, QList<ObjectRow> rows);
    void ApplyRefresh(quint64 serial, QList<QPair<int, ObjectRow>> rows);
    void FinishJob(quint64 serial);
    void PostStatus();

    MainListModel* m_model;
    RowContext m_context;
    QObject* m_statusTarget = nullptr;
    std::function<void(int)> m_showError;
    std::function<void()> m_showPopup;
    // Fills asked for while rows are being added; they start in turn when the add is done, so
    // that no added path is lost to a refresh or a listing.
    std::vector<std::function<void()>> m_queued;
    std::unique_ptr<Job> m_job;
    QThread* m_thread = nullptr;
    quint64 m_serial = 0;
};

} // namespace zal
