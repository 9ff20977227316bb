#pragma once

#include "zal/bulk/child_apply_mode.h"

#include <QDialog>
#include <atomic>
#include <memory>
#include <thread>

class QLabel;
class QPushButton;

namespace zal::ui {
class CQORProgressCtrl;
}

namespace zal::bulk {

// "Replace child object permissions": the modal dialog behind the tree apply. It shows a bar
// (moving block while counting, filling while writing), the counts and the name being written,
// and offers Cancel, which only asks the worker to stop between two objects; the dialog closes
// when the worker posts its final kMsgBarFull (1125).
//
// Use (GUI thread):  CProgressDlg dlg(parent); dlg.SetRoot(folder); dlg.SetMode(mode);
//                    dlg.StartWorker(); dlg.exec();
// The object must outlive the worker; its destructor stops and joins a worker still running.
class CProgressDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CProgressDlg(QWidget* parent = nullptr);
    ~CProgressDlg() override;

    void SetRoot(const QString& root) { m_root = root; }
    QString Root() const { return m_root; }
    void SetMode(ChildApplyMode mode) { m_mode = mode; }
    ChildApplyMode Mode() const { return m_mode; }

    // Starts RunChildApply for this dialog on a thread of its own (once; later calls do nothing).
    // The worker waits until the dialog is shown.
    void StartWorker();

    // Results, readable once the dialog has closed.
    bool IsFinished() const { return m_finished.load(); }
    qint64 Total() const { return m_total.load(); }   // entries found by the counting pass
    qint64 Failed() const { return m_failed.load(); } // objects that could not be written

    ui::CQORProgressCtrl* Bar() const { return m_bar; }
    QString StatusText() const;
    QString NameText() const;
    QLabel* StatusLabel() const { return m_status; }
    QLabel* NameLabel() const { return m_name; }
    QPushButton* CancelButton() const { return m_cancel; }

    // For the worker: the cancel flag, whether the dialog is on screen.
    bool IsCancelRequested() const { return m_cancelRequested.load(); }
    bool IsShownForWorker() const { return m_shown.load(); }

    // Cancel, Escape and close requests: only ask the worker to stop.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend void RunChildApply(CProgressDlg* dialog);
    friend class ProgressPoster;

    QString m_root;
    ChildApplyMode m_mode = kChildApplyNone;
    ui::CQORProgressCtrl* m_bar;
    QLabel* m_status;
    QLabel* m_name;
    QPushButton* m_cancel;
    std::thread m_worker;
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_abandoned{false}; // the dialog goes away: the worker gives up waiting
    std::atomic<bool> m_shown{false};
    std::atomic<bool> m_finished{false};
    std::atomic<qint64> m_total{0};
    std::atomic<qint64> m_failed{0};
};

// The worker body: waits until the dialog is visible, counts the tree below the root, writes it
// in the dialog's mode unless counting was cancelled, sets the bar to 100, marks the run finished
// and posts kMsgBarFull to the dialog. It touches no widget: names, counts and bar positions
// reach the dialog as posted events, at most a few dozen a second.
void RunChildApply(CProgressDlg* dialog);

// The main window's handling of kMsgStartChildApply (1130, wParam: the CProgressDlg): starts that
// dialog's worker. True when the event was that message.
bool HandleStartChildApply(QEvent* event);

} // namespace zal::bulk
