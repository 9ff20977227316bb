/*
 * Starts the elevated command as a detached process, with its stdout and stderr collected in a
 * temporary file. It then reads the process's /proc/<pid>/comm every 100 ms. Poll runs only after
 * Start has succeeded. Each poll either matches the name (stop and emit programStarted), keeps
 * waiting while the process lives under another name, or, once the entry can't be read, emits
 * failed with the collected output.
 */
#include "zal/app/elevated_restart.h"

#include <QFile>
#include <QProcess>

namespace zal {

namespace {
constexpr int kPollMs = 100;
constexpr int kCommLength = 15; // the kernel keeps this much of a process name
} // namespace

ElevatedRestart::ElevatedRestart(QObject* parent) : QObject(parent)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &ElevatedRestart::Poll);
}

bool ElevatedRestart::Start(const ElevatedCommand& command, const QString& programName)
{
    // A 20-character name keeps its first 15 characters, as the comm file reports them.
    m_programName = programName.left(kCommLength);
    if (!m_output.open()) {
        emit failed(QStringLiteral("ZAL could not be restarted as administrator: no temporary "
                                   "file for the output of ") +
                    command.program + u'.');
        return false;
    }
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setStandardOutputFile(m_output.fileName());
    // Standard error is appended to the same file, so both streams end up in one text. Standard
    // input is the null device, so the child gets no input.
    process.setStandardErrorFile(m_output.fileName(), QIODevice::Append);
    process.setStandardInputFile(QProcess::nullDevice());
    // Detached: the new instance must outlive this one.
    if (!process.startDetached(&m_pid) || m_pid <= 0) {
        emit failed(QStringLiteral("ZAL could not be restarted as administrator: ") +
                    command.program + QStringLiteral(" could not be started (") +
                    process.errorString() + QStringLiteral(")."));
        return false;
    }
    m_poll.start();
    return true;
}

void ElevatedRestart::Poll()
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(m_pid));
    if (comm.open(QIODevice::ReadOnly)) {
        // Trimming removes the newline that ends the comm file.
        const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        if (name == m_programName) {
            m_poll.stop();
            emit programStarted();
        }
        // While the process runs under a different name, the timer keeps polling.
        return;
    }
    // An unreadable comm entry is taken to mean the process has ended.
    m_poll.stop();
    // Rewinding reads everything the child wrote, from the start.
    m_output.seek(0);
    emit failed(PkexecFailureMessage(QString::fromLocal8Bit(m_output.readAll())));
}

} // namespace zal
