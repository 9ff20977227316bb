#pragma once

#include "zal/app/admin_rights.h"

#include <QObject>
#include <QTemporaryFile>
#include <QTimer>

namespace zal {

// Starts the elevated copy of the program and follows it until it runs. pkexec replaces itself
// with the program once the user is authorised, so the started process taking the program's
// name means "running"; the process ending before that means refused, cancelled or no agent.
class ElevatedRestart : public QObject
{
    Q_OBJECT
public:
    explicit ElevatedRestart(QObject* parent = nullptr);

    // programName: the file name the process takes once the program runs. False (and failed()
    // emitted) when the command can't be started at all.
    bool Start(const ElevatedCommand& command, const QString& programName);
    qint64 ProcessId() const { return m_pid; }

signals:
    void programStarted();
    // Empty message: the user cancelled; nothing to show.
    void failed(const QString& message);

private:
    void Poll();

    QTemporaryFile m_output;
    QTimer m_poll;
    qint64 m_pid = 0;
    QString m_programName;
};

} // namespace zal
