// A stand-in desktop file manager for the properties test: owns org.freedesktop.FileManager1 on
// the session bus it is started with and prints every ShowItemProperties call, one URI a line,
// each call closed by "END".
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QTextStream>

class FileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public slots:
    void ShowItemProperties(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        QTextStream out(stdout);
        for (const QString& uri : uris)
            out << uri << '\n';
        out << "END" << Qt::endl;
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FileManager manager;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.FileManager1")))
        return 1;
    QTextStream(stdout) << "READY" << Qt::endl;
    return app.exec();
}

#include "fake_file_manager.moc"
