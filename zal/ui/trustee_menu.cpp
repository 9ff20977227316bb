/*
 * Turns a trustee menu command into a trustee name: fixed names for the built-in entries, the
 * current user from Environment, or the result of the account dialog.
 */
#include "zal/ui/trustee_menu.h"

#include "zal/res/menu_158.h"
#include "zal/ui/select_account_dlg.h"
#include "zal/ui/ui_environment.h"

namespace zal::ui {

QString TrusteeFromCommand(int id, QWidget* owner)
{
    switch (id) {
    case res::kCmdTrusteeCurrentUser:
        return Environment().currentUserName;
    case res::kCmdTrusteeEveryone:
        return QStringLiteral("Everyone");
    case res::kCmdTrusteeAdministrators:
        return QStringLiteral("Administrators");
    case res::kCmdTrusteeTrustedInstaller:
        return QStringLiteral("NT Service\\TrustedInstaller");
    case res::kCmdTrusteeSystem:
        return QStringLiteral("SYSTEM");
    case res::kCmdTrusteeAdvanced:
        return PickTrusteeFromDirectory(owner);
    default:
        return QString();
    }
}

QString PickTrusteeFromDirectory(QWidget* owner)
{
    CSelectAccountDlg dialog(owner);
    // Any result other than Accepted gives empty text, including OK with nothing chosen or typed,
    // which the dialog turns into a rejection.
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.ChosenName();
}

} // namespace zal::ui
