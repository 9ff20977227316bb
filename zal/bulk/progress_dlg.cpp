/*
 * Runs a recursive security apply on a worker thread behind a progress dialog. A private start
 * message makes the dialog launch RunChildApply, which waits until the dialog is shown, counts the
 * tree, then walks it again in the chosen mode, reporting through ProgressPoster. The poster
 * throttles updates into ApplyStateEvent objects posted to the dialog's thread, where event()
 * applies them to the labels and the bar. Cancel and the close box only set a flag the walk polls;
 * the dialog closes itself once the worker has finished and the full-bar message arrives, and the
 * destructor flags abandonment and joins the worker.
 */
#include "zal/bulk/progress_dlg.h"

#include "zal/bulk/tree_walk.h"
#include "zal/platform/logging.h"
#include "zal/ui/dialog_units.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/qor_progress_ctrl.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <chrono>

namespace zal::bulk {
namespace {

const QString kStatusText = QStringLiteral("Setting security information on subfolders and files");
constexpr int kWaitForShownMs = 100;
// A fast walk handles thousands of entries a second; the dialog needs a few updates a second.
constexpr qint64 kMinPostIntervalMs = 40;

// What the worker changes on the dialog, carried to the dialog's thread. Empty optionals leave
// the widget as it is.
class ApplyStateEvent : public QEvent
{
public:
    // registerEventType hands out a type id unique in the process, so these events do not collide
    // with other custom types.
    static inline const QEvent::Type kType = QEvent::Type(QEvent::registerEventType());
    ApplyStateEvent() : QEvent(kType) {}
    std::optional<QString> status;
    std::optional<QString> name;
    std::optional<float> position;
    // Switches the bar from marquee to filling when the write pass begins.
    bool startFilling = false;
};

// processed × 100 / total in whole percent; entries beyond the counted total keep it at 100.
float BarPosition(qint64 processed, qint64 total)
{
    // A zero total and an overrun both read as full: 7 of 0 or 12 of 10 gives 100.
    if (total <= 0 || processed >= total)
        return 100.0f;
    // Integer division truncates: 2 of 3 gives 200 / 3 = 66.
    return float(quint64(processed) * 100u / quint64(total));
}

} // namespace

// The worker's side: answers the walk and posts what changed, no more often than the dialog
// can show it.
class ProgressPoster : public WalkListener
{
public:
    explicit ProgressPoster(CProgressDlg* dialog) : m_dialog(dialog) { m_sincePost.start(); }

    void SetTotal(qint64 total) { m_total = total; }

    bool IsCancelled() const override
    {
        // The walk stops on a user cancel or when the dialog is being destroyed.
        return m_dialog->m_cancelRequested.load() || m_dialog->m_abandoned.load();
    }
    void OnEntry(const QString& name, qint64) override
    {
        // Only the latest name is kept; names passed between posts are never shown.
        m_name = name;
        m_nameChanged = true;
    }
    void OnProcessed(qint64 processed) override
    {
        m_position = BarPosition(processed, m_total);
        // Positions go out at most every 40 ms; the last one is sent by an explicit Flush.
        if (m_sincePost.elapsed() >= kMinPostIntervalMs)
            Flush();
    }

    // Posts the latest name and position if they changed since the last post.
    void Flush()
    {
        // Nothing is posted when neither the name nor the whole-percent position changed since the
        // last post.
        if (!m_nameChanged && m_position == m_postedPosition)
            return;
        auto* event = new ApplyStateEvent;
        if (m_nameChanged)
            event->name = m_name;
        if (m_position != m_postedPosition)
            event->position = m_position;
        Post(event);
        m_nameChanged = false;
        m_postedPosition = m_position;
    }

    void Post(ApplyStateEvent* event)
    {
        // postEvent takes ownership of the event; the timer restarts on every post, including the
        // status events posted directly.
        QCoreApplication::postEvent(m_dialog, event);
        m_sincePost.restart();
    }

private:
    CProgressDlg* m_dialog;
    qint64 m_total = 0;
    QString m_name;
    bool m_nameChanged = false;
    float m_position = 0;
    float m_postedPosition = 0;
    QElapsedTimer m_sincePost;
};

CProgressDlg::CProgressDlg(QWidget* parent)
    : QDialog(parent), m_bar(new ui::CQORProgressCtrl(this)), m_status(new QLabel(this)),
      m_name(new QLabel(this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Replace child object permissions"));
    setFont(ui::DialogFont());
    const ui::DialogUnits du(font());
    setFixedSize(du.Size(314, 112));
    m_status->setGeometry(du.Rect(12, 20, 286, 15));
    m_status->setText(kStatusText);
    m_name->setGeometry(du.Rect(12, 35, 286, 15));
    m_name->setText(QStringLiteral("..."));
    m_bar->setGeometry(du.Rect(12, 53, 290, 15));
    // The bar runs in percent, matching BarPosition.
    m_bar->SetRange(0, 100.0f);
    m_bar->SetPos(0);
    m_cancel->setGeometry(du.Rect(243, 85, 59, 16));
    connect(m_cancel, &QPushButton::clicked, this, &CProgressDlg::reject);
}

CProgressDlg::~CProgressDlg()
{
    // Set before joining so a worker still waiting for the show or walking the tree stops and the
    // join returns.
    m_abandoned = true;
    if (m_worker.joinable())
        m_worker.join();
}

void CProgressDlg::StartWorker()
{
    // A second start while a worker exists is ignored, so one walk runs per dialog.
    if (m_worker.joinable())
        return;
    // The lambda captures this; the join in the destructor keeps the dialog alive for the worker's
    // whole run.
    m_worker = std::thread([this] { RunChildApply(this); });
}

QString CProgressDlg::StatusText() const
{
    return m_status->text();
}

QString CProgressDlg::NameText() const
{
    return m_name->text();
}

void CProgressDlg::reject()
{
    // Only records the request; the walk sees it through IsCancelled, and the dialog stays open
    // until the run finishes.
    m_cancelRequested = true;
}

bool CProgressDlg::event(QEvent* event)
{
    if (event->type() == ApplyStateEvent::kType) {
        auto* state = static_cast<ApplyStateEvent*>(event);
        if (state->status)
            m_status->setText(*state->status);
        if (state->name)
            m_name->setText(
                m_name->fontMetrics().elidedText(*state->name, Qt::ElideMiddle, m_name->width()));
        if (state->startFilling) {
            m_bar->SetMarquee(false);
            m_bar->RestartHighlight();
        }
        if (state->position)
            m_bar->SetPos(*state->position);
        return true;
    }
    // The bar posts the same message when it reaches 100 while the worker may still run: only
    // the finished run closes the dialog.
    if (event->type() == QEvent::Type(ui::kMsgBarFull)) {
        if (m_finished.load())
            done(ui::kIdOk);
        return true;
    }
    return QDialog::event(event);
}

void CProgressDlg::closeEvent(QCloseEvent* event)
{
    // The close box becomes the same cancel request instead of closing at once.
    event->ignore();
    reject();
}

void CProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_bar->StartAnimation(ui::CQORProgressCtrl::kAnimationPeriodMs);
    // Set after the base handler and the animation start; it releases the worker's wait loop.
    m_shown = true;
}

void CProgressDlg::hideEvent(QHideEvent* event)
{
    m_shown = false;
    m_bar->StopAnimation();
    QDialog::hideEvent(event);
}

void RunChildApply(CProgressDlg* dialog)
{
    // Polls every 100 ms until the dialog is shown or abandoned.
    while (!dialog->m_shown.load() && !dialog->m_abandoned.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitForShownMs));

    ProgressPoster poster(dialog);
    const QString root = dialog->m_root;
    const ChildApplyMode mode = dialog->m_mode;
    if (!root.isEmpty() && !dialog->m_abandoned.load()) {
        WalkReport counted;
        // The count pass fills counted and returns the total used for the bar; a negative return
        // skips the write pass.
        const qint64 total = WalkTree(root, WalkPass::Count, poster, &counted);
        dialog->m_cancelRequested = false;
        dialog->m_total = counted.processed;
        const QString countedText =
            kStatusText +
            QStringLiteral(" (%1 Files, %2 Folders)").arg(counted.files).arg(counted.folders);
        auto* countsEvent = new ApplyStateEvent;
        countsEvent->status = countedText;
        poster.Post(countsEvent);

        // Only the inherit and copy modes write; kChildApplyNone just counts, and WalkPass(mode)
        // converts the mode by value.
        if (total >= 0 && (mode == kChildApplyInherit || mode == kChildApplyCopy)) {
            auto* filling = new ApplyStateEvent;
            filling->startFilling = true;
            poster.Post(filling);
            poster.SetTotal(total);
            WalkReport written;
            WalkTree(root, WalkPass(mode), poster, &written);
            dialog->m_cancelRequested = false;
            // Posts the last name and position the throttle may have held back.
            poster.Flush();
            dialog->m_failed = written.failed;
            qCInfo(lcSecurity).nospace()
                << "tree apply on " << root << " (mode " << int(mode) << "): " << written.processed
                << " of " << total << " entries, " << written.failed << " not written"
                << (written.cancelled ? ", cancelled" : "");
            // The status line gains the failure count, as in "... (10 Files, 2 Folders), 3 not
            // written".
            if (written.failed > 0) {
                auto* failures = new ApplyStateEvent;
                failures->status =
                    countedText + QStringLiteral(", %1 not written").arg(written.failed);
                poster.Post(failures);
            }
        }
    }

    // Reached whether the run completed, was cancelled or had nothing to do, so the bar always
    // ends full.
    auto* full = new ApplyStateEvent;
    full->position = 100.0f;
    poster.Post(full);
    // m_finished is set before kMsgBarFull is posted, so the dialog's handler sees it as true and
    // closes.
    dialog->m_finished = true;
    QCoreApplication::postEvent(dialog, new ui::PrivateMessageEvent(ui::kMsgBarFull));
}

bool HandleStartChildApply(QEvent* event)
{
    // Returns false for any other event so the caller can go on dispatching it.
    if (event->type() != QEvent::Type(ui::kMsgStartChildApply))
        return false;
    auto* message = static_cast<ui::PrivateMessageEvent*>(event);
    // wParam carries the dialog pointer; a zero value is consumed without starting anything.
    if (auto* dialog = reinterpret_cast<CProgressDlg*>(message->wParam()))
        dialog->StartWorker();
    return true;
}

} // namespace zal::bulk
