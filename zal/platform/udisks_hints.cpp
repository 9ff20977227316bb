/*
 * Asks UDisks2 for all of its objects in one GetManagedObjects call. Each object that has a Block
 * interface with a device path becomes DeviceHints keyed by that path, and the removable flags
 * come from the drive object the block points to. udisksHints wraps this in a process-wide cache
 * guarded by a mutex.
 */
#include "zal/platform/udisks_hints.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QMap>
#include <mutex>

namespace zal {

namespace {

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

constexpr char Service[] = "org.freedesktop.UDisks2";
constexpr char BlockInterface[] = "org.freedesktop.UDisks2.Block";
constexpr char DriveInterface[] = "org.freedesktop.UDisks2.Drive";
constexpr int TimeoutMs = 500;
constexpr int KeepMs = 2000;

} // namespace

std::optional<DeviceHintMap> udisksHintsFrom(const QDBusConnection& connection)
{
    QDBusConnection bus = connection;
    if (!bus.isConnected())
        return std::nullopt;
    // The nested map types must be registered before qdbus_cast can unpack the reply.
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ManagedObjects>();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(Service), QStringLiteral("/org/freedesktop/UDisks2"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    // The call blocks for at most TimeoutMs. An error reply, or a reply without arguments, yields
    // nothing.
    const QDBusMessage reply = bus.call(call, QDBus::Block, TimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().first());

    DeviceHintMap hints;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto block = it->constFind(QString::fromLatin1(BlockInterface));
        if (block == it->cend())
            continue;
        QByteArray device = block->value(QStringLiteral("Device")).toByteArray();
        // The Device property is a byte string that can end in NUL bytes. These are stripped
        // before the string is used as a key.
        while (device.endsWith('\0'))
            device.chop(1);
        if (device.isEmpty())
            continue;
        DeviceHints h;
        h.ignore = block->value(QStringLiteral("HintIgnore")).toBool();
        // HintSystem counts as true when the property is missing.
        h.system = block->value(QStringLiteral("HintSystem"), true).toBool();
        h.label = block->value(QStringLiteral("IdLabel")).toString();
        const QString drivePath =
            block->value(QStringLiteral("Drive")).value<QDBusObjectPath>().path();
        const auto drive = objects.constFind(QDBusObjectPath(drivePath));
        // A drive path of "/" means the block has no drive, so removable keeps its default.
        if (drivePath != QLatin1String("/") && drive != objects.cend()) {
            const auto d = drive->constFind(QString::fromLatin1(DriveInterface));
            if (d != drive->cend())
                h.removable = d->value(QStringLiteral("Removable")).toBool() ||
                              d->value(QStringLiteral("MediaRemovable")).toBool();
        }
        hints.insert(QString::fromLocal8Bit(device), h);
    }
    return hints;
}

std::optional<DeviceHintMap> udisksHints()
{
    static std::mutex mutex;
    static QElapsedTimer age;
    static std::optional<DeviceHintMap> last;
    std::lock_guard lock(mutex);
    // Failures are cached too, so a service that does not answer is asked again only after KeepMs.
    // The call runs under the lock, so concurrent callers wait for it.
    if (!age.isValid() || age.elapsed() > KeepMs) {
        last = udisksHintsFrom(QDBusConnection::systemBus());
        age.start();
    }
    return last;
}

} // namespace zal
