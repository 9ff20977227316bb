/*
 * Builds a fixed-size wait dialog holding one progress bar, and lets a worker thread drive it
 * without touching widgets. Bar positions and the closing Cancel command are posted as events and
 * applied in event() on the dialog's thread. Escape and close requests are ignored, so the posted
 * Cancel is the only way to reach QDialog::reject(). showEvent and hideEvent start and stop the
 * bar animation and keep the atomic shown flag that the worker reads.
 */
#include "zal/bulk/working_tip_dlg.h"

#include "zal/ui/dialog_units.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/qor_progress_ctrl.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace zal::bulk {
namespace {

// Carries a bar position from the worker to the dialog's thread.
class ProgressEvent : public QEvent
{
public:
    // Registered once per process, on first use; the distinct type lets event() tell these posted
    // events apart from all others.
    static inline const QEvent::Type kType = QEvent::Type(QEvent::registerEventType());
    explicit ProgressEvent(float position) : QEvent(kType), position(position) {}
    float position;
};

} // namespace

CWorkingTipDlg::CWorkingTipDlg(bool marquee, QWidget* parent)
    : QDialog(parent), bar_(new ui::CQORProgressCtrl(this))
{
    setWindowTitle(QStringLiteral("Please Wait..."));
    // A caption without a close box: nothing on it invites closing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(ui::DialogFont());
    const ui::DialogUnits du(font());
    setFixedSize(du.Size(316, 47));
    bar_->setGeometry(du.Rect(13, 15, 290, 15));
    bar_->SetRange(0, 100);
    bar_->SetPos(0);
    bar_->SetMarquee(marquee);
    bar_->RestartHighlight();
}

void CWorkingTipDlg::PostProgress(float position)
{
    QCoreApplication::postEvent(this, new ProgressEvent(position));
}

void CWorkingTipDlg::PostClose()
{
    QCoreApplication::postEvent(this, new ui::CommandEvent(ui::kIdCancel));
}

void CWorkingTipDlg::reject() {}

bool CWorkingTipDlg::event(QEvent* event)
{
    if (event->type() == ui::kCommandEventType &&
        static_cast<ui::CommandEvent*>(event)->id() == ui::kIdCancel) {
        // Calls the base class directly because the reject() override does nothing.
        QDialog::reject();
        return true;
    }
    if (event->type() == ProgressEvent::kType) {
        bar_->SetPos(static_cast<ProgressEvent*>(event)->position);
        return true;
    }
    return QDialog::event(event);
}

void CWorkingTipDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void CWorkingTipDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    bar_->StartAnimation(ui::CQORProgressCtrl::kAnimationPeriodMs);
    shown_ = true;
}

void CWorkingTipDlg::hideEvent(QHideEvent* event)
{
    shown_ = false;
    bar_->StopAnimation();
    QDialog::hideEvent(event);
}

} // namespace zal::bulk
