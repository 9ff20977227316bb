/*
 * Starts a dbus-daemon for one test, listening on a socket in its own temporary folder, and keeps
 * the address the daemon prints. The constructor fills the open session policy with that folder as
 * the listen directory and writes it out. It then starts the daemon without forking and reads the
 * first line of standard output as the address. Any failure leaves the address empty and stores a
 * reason in m_error, so isRunning() is false. The destructor asks the daemon to stop and kills it
 * after three seconds.
 */
#include "private_dbus.h"

#include <QFile>

namespace testsupport {

namespace {
// Everyone may own and call anything: the bus only carries one test's traffic.
constexpr char kConfig[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";
} // namespace

PrivateDBus::PrivateDBus()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QString::fromLatin1(kConfig).arg(m_dir.path()).toUtf8()) < 0) {
        m_error = QStringLiteral("can't write the bus configuration");
        return;
    }
    config.close();
    // --print-address=1 sends the bus address to file descriptor 1, standard output, which is read
    // below.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return;
    }
    // Waits until a whole line is buffered; each wait gives up after five seconds with no new
    // output, and readLine() then returns nothing.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_error = QStringLiteral("dbus-daemon printed no address: ") +
                  QString::fromLocal8Bit(m_daemon.readAllStandardError());
}

PrivateDBus::~PrivateDBus()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }
}

} // namespace testsupport
