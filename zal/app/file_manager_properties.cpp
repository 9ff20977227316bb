/*
 * Asks a file manager over D-Bus to open its properties window for a set of paths. The call goes
 * over the session bus, or over a private connection when a bus address is given. Paths become
 * file URIs, and the call blocks for up to five seconds. Any answer other than a reply (an error
 * or a timeout) is logged and returns false, and a private connection is closed again before
 * returning.
 */
#include "zal/app/file_manager_properties.h"

#include "zal/app/logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>

namespace zal {
namespace {

constexpr int kReplyTimeoutMs = 5000; // long enough for a file manager started on demand

} // namespace

bool ShowItemProperties(const QStringList& paths, const QString& busAddress)
{
    // The same connection name is used on every call; disconnecting it at the end lets the next
    // call open it again.
    const QString connectionName = QStringLiteral("zal-properties");
    QDBusConnection bus = busAddress.isEmpty()
                              ? QDBusConnection::sessionBus()
                              : QDBusConnection::connectToBus(busAddress, connectionName);
    bool shown = false;
    if (bus.isConnected()) {
        QStringList uris;
        for (const QString& path : paths)
            uris.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
        call << uris << QString(); // startup id: none
        // Blocks the calling thread for up to kReplyTimeoutMs.
        const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyTimeoutMs);
        shown = reply.type() == QDBusMessage::ReplyMessage;
        if (!shown)
            qCInfo(lcApp) << "no properties window:" << reply.errorName() << reply.errorMessage();
    } else {
        qCInfo(lcApp) << "no session bus for the properties window";
    }
    // Only the private connection is closed; the session bus is left connected.
    if (!busAddress.isEmpty())
        QDBusConnection::disconnectFromBus(connectionName);
    return shown;
}

QString NoPropertiesWindowText()
{
    return QStringLiteral("No file manager on this desktop offers a properties window.");
}

} // namespace zal
