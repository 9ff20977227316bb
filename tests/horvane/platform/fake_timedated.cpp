// A stand-in for systemd-timedated on a private test bus: owns org.freedesktop.timedate1,
// records each SetTime call in a file and answers as timedated would.
// Usage: fake_timedated BUS_ADDRESS RECORD_FILE ok|ntp|denied
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QObject>
#include <cstdio>

class FakeTimedate : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
public:
    FakeTimedate(QString recordPath, QString mode)
        : m_recordPath(std::move(recordPath)), m_mode(std::move(mode))
    {}

public slots:
    void SetTime(qlonglong usecUtc, bool relative, bool interactive)
    {
        QFile record(m_recordPath);
        if (record.open(QIODevice::WriteOnly | QIODevice::Append)) {
            record.write(QByteArray::number(usecUtc) + ' ' + (relative ? "1" : "0") + ' ' +
                         (interactive ? "1" : "0") + ' ' +
                         (message().isInteractiveAuthorizationAllowed() ? "1" : "0") + '\n');
            // On disk before the answer: an error reply leaves at once, and the test reads the
            // record as soon as it has the answer.
            record.close();
        }
        if (m_mode == QLatin1String("ntp")) {
            sendErrorReply(QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"),
                           QStringLiteral("Automatic time synchronization is enabled"));
        } else if (m_mode == QLatin1String("denied")) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Access denied"));
        }
    }

private:
    QString m_recordPath;
    QString m_mode;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("test-bus"));
    FakeTimedate service(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/timedate1"), &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.timedate1"))) {
        std::fprintf(stderr, "fake_timedated: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_timedated.moc"
