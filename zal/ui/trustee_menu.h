#pragma once

#include <QString>

class QWidget;

namespace zal::ui {

// The trustee name a command of the trustee menu (popup 2 of menu 158) stands for: the current
// user, "Everyone", "Administrators", "NT Service\TrustedInstaller", "SYSTEM"; for "Advanced..."
// (32771) the account chosen in the "Select User or Group" dialog. Empty for any other id and
// when the dialog was cancelled.
QString TrusteeFromCommand(int id, QWidget* owner);

// Runs the modal "Select User or Group" dialog over `owner` and returns the first account chosen,
// or empty text when the user cancelled.
QString PickTrusteeFromDirectory(QWidget* owner);

} // namespace zal::ui
