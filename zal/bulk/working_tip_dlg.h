#pragma once

#include <QDialog>
#include <atomic>

namespace zal::ui {
class CQORProgressCtrl;
}

namespace zal::bulk {

// The small "Please Wait..." dialog shown while a worker runs: a moving block or a filling bar,
// no buttons. The user cannot close it; only the worker it covers does, by posting Cancel.
class CWorkingTipDlg : public QDialog
{
    Q_OBJECT

public:
    // `marquee`: an endless moving block; otherwise a bar filling from 0 to 100.
    explicit CWorkingTipDlg(bool marquee, QWidget* parent = nullptr);

    ui::CQORProgressCtrl* Bar() const { return bar_; }

    // For the worker thread: whether the dialog is on screen, a new bar position (0..100) and the
    // closing Cancel command. The last two are posted to the dialog's thread.
    bool IsShownForWorker() const { return shown_.load(); }
    void PostProgress(float position);
    void PostClose();

    void reject() override; // Escape: ignored

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ui::CQORProgressCtrl* bar_;
    std::atomic<bool> shown_{false};
};

} // namespace zal::bulk
