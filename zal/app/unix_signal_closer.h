#pragma once

#include <QObject>

class QSocketNotifier;

namespace zal {

// Turns SIGTERM, SIGINT and SIGHUP into an ordinary close of the main window, so that a session
// logout or Ctrl+C still writes the settings.
class UnixSignalCloser : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignalCloser(QObject* parent = nullptr);
    ~UnixSignalCloser() override;

Q_SIGNALS:
    void closeRequested();

private:
    static void handler(int signal);
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace zal
