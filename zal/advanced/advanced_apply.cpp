#include "zal/advanced/ace_merge.h"
#include "zal/advanced/ace_tree_ctrl.h"
#include "zal/advanced/advanced_dlg.h"
#include "zal/advanced/entry_writer.h"
#include "zal/bulk/progress_dlg.h"
#include "zal/bulk/replace_child_permissions_dlg.h"
#include "zal/security/account_names.h"
#include "zal/ui/private_messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace zal {

// ---- apply ---------------------------------------------------------------------------------

void CAdvancedDlg::ApplyChanges(bool closeAfter)
{
    if (m_readOnly || m_applying)
        return;

    int childMode = bulk::kChildApplyNone;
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
    for (const int row : m_list->ParentRows(false))
        rows.append(*m_list->EntryAt(row));

    EntriesWrite write;
    write.entries = PlanWrittenEntries(rows);
    write.includeInheritable = m_inherit->isChecked();
    write.ownerName = m_owner->text();

    m_applying = true;
    m_closeAfterApply = closeAfter;
    m_cancel->store(false);
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    const QString path = m_path;
    QPointer<CAdvancedDlg> self(this);
    m_worker = QThread::create([self, cancel, path, write, childMode] {
        // Cancel reaching the worker before the write leaves the object untouched.
        if (cancel->load()) {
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
        const QString detail =
            unresolved.isEmpty()
                ? QString::fromLatin1(winErrorName(error))
                : QStringLiteral("no account named %1").arg(unresolved.join(QStringLiteral(", ")));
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
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
    m_applying = false;
    m_list->SetBusy(false);
    SetControlsEnabled(true);
    // Cancel pressed while the write ran: what was written stays, nothing follows it.
    const bool cancelled = m_cancel->exchange(false);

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

    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllEntries();
    LoadEntries();
    m_list->setUpdatesEnabled(true);
    m_owner->setText(GetOwnerName(m_path));
    SetModified(false);
    m_list->viewport()->update();
    emit applyFinished(true);

    if (cancelled) {
        SetModified(true); // e.g. to run the skipped rewrite of the children after all
        return;
    }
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
    bulk::CProgressDlg progress(this);
    progress.SetRoot(m_path);
    progress.SetMode(bulk::ChildApplyMode(childMode));
    // The main window starts the worker on the progress dialog it is handed; without one the
    // dialog starts it itself.
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main && main != this)
        QCoreApplication::postEvent(
            main, new ui::PrivateMessageEvent(ui::kMsgStartChildApply,
                                              reinterpret_cast<quintptr>(&progress)));
    // Should no main window take the message, the dialog starts its worker itself (only the first
    // start counts).
    QTimer::singleShot(0, &progress, [&progress] { progress.StartWorker(); });
    progress.exec();
}

} // namespace zal
