/*
 * Decides whether the process has administrator rights, using the effective uid and the CapEff
 * line of /proc/self/status. It also builds the pkexec command that restarts the program with
 * those rights. Finally, it turns pkexec's output into a message for the user.
 */
#include "zal/app/admin_rights.h"

#include <QFile>
#include <unistd.h>

namespace zal {

namespace {
// These are bit positions in a capability mask, not mask values.
constexpr int kCapChown = 0; // linux/capability.h
constexpr int kCapFowner = 3;

// The variables a GUI program needs to reach the user's display.
constexpr const char* kDisplayVariables[] = {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY",
                                             "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"};
} // namespace

bool HasAdministratorRights(const QByteArray& procStatus, unsigned effectiveUid)
{
    // Root is enough on its own. Any other uid needs both capability bits set.
    if (effectiveUid == 0)
        return true;
    for (const QByteArray& line : procStatus.split('\n')) {
        if (line.startsWith("CapEff:")) {
            bool ok = false;
            // The value after the 7-character "CapEff:" prefix is parsed as hexadecimal. For
            // example, "0000000000000009" has bits 0 and 3 set and passes, while
            // "0000000000000008" lacks CAP_CHOWN and fails. An unparsable value counts as no
            // rights.
            const quint64 caps = line.mid(7).trimmed().toULongLong(&ok, 16);
            const quint64 need = (quint64(1) << kCapChown) | (quint64(1) << kCapFowner);
            return ok && (caps & need) == need;
        }
    }
    // A missing CapEff line means no rights. So does an unreadable status file, which arrives here
    // as empty text.
    return false;
}

bool HasAdministratorRights()
{
    QFile status(QStringLiteral("/proc/self/status"));
    const QByteArray text = status.open(QIODevice::ReadOnly) ? status.readAll() : QByteArray();
    return HasAdministratorRights(text, ::geteuid());
}

ElevatedCommand RestartCommand(const QString& pkexec, const QString& program,
                               const QString& installedProgram, const StartArguments& start,
                               const QProcessEnvironment& environment)
{
    ElevatedCommand command{pkexec, {}};
    // Only a copy other than the installed program gets the env prefix. Each display variable
    // present in the environment is passed as NAME=value; absent ones are skipped.
    if (program != installedProgram) {
        command.arguments << QStringLiteral("env");
        for (const char* name : kDisplayVariables) {
            const QString key = QString::fromLatin1(name);
            if (environment.contains(key))
                command.arguments << key + u'=' + environment.value(key);
        }
    }
    // The program and its start arguments always come last, after the optional env part.
    command.arguments << program << StartArgumentList(start);
    return command;
}

QString PkexecFailureMessage(const QString& pkexecOutput)
{
    // The checks run in order. A dismissed dialog gives an empty message, so nothing is shown. A
    // missing agent gets its own advice. Anything else gets the generic text plus pkexec's trimmed
    // output, if there is any.
    if (pkexecOutput.contains(QLatin1String("dismissed"), Qt::CaseInsensitive))
        return {};
    if (pkexecOutput.contains(QLatin1String("authentication agent"), Qt::CaseInsensitive))
        return QStringLiteral(
            "ZAL can't ask for the administrator password: no polkit authentication agent is "
            "running in this session.\n\nStart a desktop session with a polkit agent, or start "
            "ZAL as root (for example \"sudo zal\").");
    QString text = QStringLiteral("ZAL could not be restarted as administrator.");
    if (!pkexecOutput.trimmed().isEmpty())
        text += QStringLiteral("\n\n") + pkexecOutput.trimmed();
    return text;
}

} // namespace zal
