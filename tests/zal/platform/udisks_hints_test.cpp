// The disk service's hints as read from a UDisks2 stand-in on a private bus of the test's own.
#include "zal/platform/udisks_hints.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QtConcurrent>
#include <QtTest>

using namespace zal;

namespace {

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

// Answers GetManagedObjects with two disks: an internal one and a USB stick.
class FakeUDisks : public QDBusVirtualObject
{
public:
    // No introspection data is returned, since the test only needs GetManagedObjects answered.
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Any other method returns false, which leaves that message unhandled by this object, so
        // only GetManagedObjects gets a reply.
        if (message.member() != QLatin1String("GetManagedObjects"))
            return false;
        const QString block = QStringLiteral("org.freedesktop.UDisks2.Block");
        const QString drive = QStringLiteral("org.freedesktop.UDisks2.Drive");
        const QString root = QStringLiteral("/org/freedesktop/UDisks2");
        ManagedObjects objects;
        // The internal drive reports both removable flags false and the stick reports only
        // Removable true; the test expects false and true back for the block devices whose Drive
        // points at them.
        objects[QDBusObjectPath(root + "/drives/Internal")][drive] = {{"Removable", false},
                                                                      {"MediaRemovable", false}};
        objects[QDBusObjectPath(root + "/drives/Stick")][drive] = {{"Removable", true}};
        // Device is a 10-byte array: the nine characters of /dev/sda2 plus the terminating NUL.
        // The reader has to drop that zero for the key /dev/sda2 looked up below to match.
        objects[QDBusObjectPath(root + "/block_devices/sda2")][block] = {
            {"Device", QByteArray("/dev/sda2", 10)},
            {"HintIgnore", false},
            {"HintSystem", true},
            {"IdLabel", QString()},
            {"Drive", QVariant::fromValue(QDBusObjectPath(root + "/drives/Internal"))}};
        objects[QDBusObjectPath(root + "/block_devices/sdb1")][block] = {
            {"Device", QByteArray("/dev/sdb1", 10)},
            {"HintIgnore", false},
            {"HintSystem", false},
            {"IdLabel", QStringLiteral("STICK")},
            {"Drive", QVariant::fromValue(QDBusObjectPath(root + "/drives/Stick"))}};
        // loop0 has HintIgnore set and no HintSystem or IdLabel, and its Drive is the root path
        // "/", which names no drive; the test expects its removable hint to stay unset.
        objects[QDBusObjectPath(root + "/block_devices/loop0")][block] = {
            {"Device", QByteArray("/dev/loop0", 11)},
            {"HintIgnore", true},
            {"Drive", QVariant::fromValue(QDBusObjectPath("/"))}};
        // The whole map goes back as one reply argument; it can be marshalled only because
        // initTestCase registered both nested map types.
        QDBusMessage reply = message.createReply(QVariant::fromValue(objects));
        return connection.send(reply);
    }
};

} // namespace

class UDisksHintsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both map types must be registered before the service builds its reply, or
        // QVariant::fromValue(objects) could not be sent over D-Bus.
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<ManagedObjects>();
        // With --print-address the daemon writes its bus address as its first stdout line;
        // --nofork keeps it a child of this QProcess, so cleanupTestCase can kill it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        // waitForStarted fails when the program cannot be launched, and a skip in initTestCase
        // skips every test rather than failing them.
        if (!m_daemon.waitForStarted(5000))
            QSKIP("dbus-daemon is not installed");
        // The address can arrive a little after start, so this polls for a full line for up to
        // 5000 ms while events are processed.
        QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 5000);
        m_address = QString::fromLatin1(m_daemon.readLine().trimmed());
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        // Both named connections are dropped before the daemon is killed, so none outlives its
        // bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    void readsTheServicesHints()
    {
        // This connection is separate from the client one, so the UDisks2 name is owned by a
        // different bus peer than the one asking.
        QDBusConnection service = QDBusConnection::connectToBus(m_address, "service");
        QVERIFY(service.isConnected());
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.UDisks2")));
        FakeUDisks fake;
        // fake lives on this stack frame; it is unregistered at the end of this test before it
        // goes out of scope.
        QVERIFY(service.registerVirtualObject(QStringLiteral("/org/freedesktop/UDisks2"), &fake));

        // The service answers on this thread's event loop; the question waits on another.
        const QDBusConnection client = QDBusConnection::connectToBus(m_address, "client");
        QFuture<std::optional<DeviceHintMap>> asked =
            QtConcurrent::run([client] { return udisksHintsFrom(client); });
        // The polling spins this thread's event loop, which lets handleMessage run and send the
        // reply the worker thread is waiting for.
        QTRY_VERIFY_WITH_TIMEOUT(asked.isFinished(), 5000);
        const std::optional<DeviceHintMap> hints = asked.result();
        QVERIFY(hints);
        // All three block devices come back, the ignored loop device included.
        QCOMPARE(hints->size(), 3);

        const DeviceHints internal = hints->value(QStringLiteral("/dev/sda2"));
        QVERIFY(!internal.ignore && internal.system);
        QCOMPARE(internal.removable, std::optional<bool>(false));
        const DeviceHints stick = hints->value(QStringLiteral("/dev/sdb1"));
        QVERIFY(!stick.ignore && !stick.system);
        QCOMPARE(stick.removable, std::optional<bool>(true));
        QCOMPARE(stick.label, QStringLiteral("STICK"));
        const DeviceHints loop = hints->value(QStringLiteral("/dev/loop0"));
        QVERIFY(loop.ignore);
        QCOMPARE(loop.removable, std::optional<bool>());
        // Unregistering the object and releasing the name leaves no UDisks2 owner on the bus,
        // which noServiceGivesNothing relies on; QtTest runs it after this slot.
        service.unregisterObject(QStringLiteral("/org/freedesktop/UDisks2"));
        QVERIFY(service.unregisterService(QStringLiteral("org.freedesktop.UDisks2")));
    }

    void noServiceGivesNothing()
    {
        // Asking for the name "client" again returns the connection opened in the previous test.
        const QDBusConnection client = QDBusConnection::connectToBus(m_address, "client");
        QFuture<std::optional<DeviceHintMap>> asked =
            QtConcurrent::run([client] { return udisksHintsFrom(client); });
        QTRY_VERIFY_WITH_TIMEOUT(asked.isFinished(), 5000);
        // With no owner of the UDisks2 name, the reader yields an empty optional, not an empty
        // map.
        QVERIFY(!asked.result());
    }

private:
    QProcess m_daemon;
    QString m_address;
};

QTEST_GUILESS_MAIN(UDisksHintsTest)
#include "udisks_hints_test.moc"
