#pragma once

#include "zal/app/start_arguments.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zal {

// Whether the process may change descriptors it doesn't own: root, or CAP_FOWNER and CAP_CHOWN
// both effective.
bool HasAdministratorRights();
// The same decision from a /proc/<pid>/status text and the effective user id.
bool HasAdministratorRights(const QByteArray& procStatus, unsigned effectiveUid);

// A command to run, the program first.
struct ElevatedCommand
{
    QString program;
    QStringList arguments;
};

// How ZAL restarts itself with administrator rights: through pkexec. The installed program runs
// under its own polkit action (which keeps the display); any other copy goes through env, which
// hands the display to the new process explicitly.
ElevatedCommand RestartCommand(const QString& pkexec, const QString& program,
                               const QString& installedProgram, const StartArguments& start,
                               const QProcessEnvironment& environment);

// The message for a pkexec that ended before the program started, from what it printed; empty
// when the user just cancelled the password dialog.
QString PkexecFailureMessage(const QString& pkexecOutput);

} // namespace zal
