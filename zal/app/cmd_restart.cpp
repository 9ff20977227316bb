/*
 * Shows or hides the strip that offers a restart as administrator, and performs that restart
 * through pkexec. The restart carries the view mode, the current folder and every edit-list path.
 * An ElevatedRestart object watches the launch. This window closes once the new program starts; on
 * failure, the button works again.
 */
#include "zal/app/admin_offer.h"
#include "zal/app/admin_rights.h"
#include "zal/app/elevated_restart.h"
#include "zal/app/logging.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_dlg.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace zal {

void CZALDlg::SetAdministratorRights(bool has)
{
    if (has) {
        // The strip is created on the first call without rights and is only hidden afterwards, so
        // its signal is connected once.
        if (m_adminOffer)
            m_adminOffer->hide();
    } else {
        if (!m_adminOffer) {
            m_adminOffer = new CAdminOffer(this);
            connect(m_adminOffer, &CAdminOffer::restartRequested, this,
                    &CZALDlg::RestartAsAdministrator);
        }
        m_adminOffer->show();
    }
    // The layout is redone in both cases, because the strip takes room or gives it back.
    LayoutControls();
}

StartArguments CZALDlg::RestartArguments() const
{
    StartArguments start;
    start.viewMode = m_viewMode;
    start.folder = m_currentFolder;
    // Every row of the edit list is passed, not only the selected ones.
    for (const ObjectRow& row : m_editList->Model()->Rows())
        start.paths << row.item.path;
    return start;
}

void CZALDlg::RestartAsAdministrator()
{
    // While a restart is pending, further requests are ignored.
    if (m_restart)
        return;
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty()) {
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("ZAL can't ask for administrator rights: pkexec is not "
                                   "installed.\n\nInstall the \"pkexec\" package, or start ZAL "
                                   "as root."));
        return;
    }
    const QString program = QCoreApplication::applicationFilePath();
    const ElevatedCommand command =
        RestartCommand(pkexec, program, QStringLiteral(ZAL_INSTALLED_PROGRAM), RestartArguments(),
                       QProcessEnvironment::systemEnvironment());
    qCInfo(lcApp) << "restarting as administrator:" << command.program << command.arguments;
    m_restart = new ElevatedRestart(this);
    // The button stays disabled until the launch either starts the program or fails.
    m_adminOffer->SetWaiting(true);
    connect(m_restart, &ElevatedRestart::programStarted, this, [this] {
        // The new instance has the folder and the items; this one only has to go.
        close();
    });
    connect(m_restart, &ElevatedRestart::failed, this, [this](const QString& message) {
        // deleteLater is used because this runs inside a signal from m_restart. Clearing the
        // pointer lets a later request start a new restart.
        m_restart->deleteLater();
        m_restart = nullptr;
        m_adminOffer->SetWaiting(false);
        // An empty message shows nothing and only restores the button.
        if (!message.isEmpty())
            ShowMessage(QMessageBox::Warning, message);
    });
    m_restart->Start(command, QFileInfo(program).fileName());
}

} // namespace zal
