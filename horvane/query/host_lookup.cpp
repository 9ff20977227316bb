/*
 * Sorts failed host look-ups into the four kinds the user is told apart and gives each its text.
 * It also checks whether any non-loopback interface is up, and passes look-ups on to QHostInfo.
 * ClassifyLookupFailure takes the network state as a parameter and checks it first, so a down
 * network outranks whatever error the resolver gave.
 */
#include "horvane/query/host_lookup.h"

#include "horvane/query/query_texts.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <netdb.h>

namespace horvane::query {

LookupFailure ClassifyLookupFailure(QHostInfo::HostInfoError error, const QString& errorString,
                                    bool networkUp)
{
    if (!networkUp) {
        return LookupFailure::NetworkDown;
    }
    if (error == QHostInfo::HostNotFound) {
        return LookupFailure::HostNotFound;
    }
    // QHostInfo passes other resolver failures on as the C library's own text.
    if (errorString == QString::fromLocal8Bit(gai_strerror(EAI_AGAIN))) {
        return LookupFailure::TryAgain;
    }
    return LookupFailure::Other;
}

QString LookupFailureMessage(LookupFailure failure)
{
    switch (failure) {
    case LookupFailure::NetworkDown:
        return QString::fromUtf8(text::kLookupNetworkDown);
    case LookupFailure::HostNotFound:
        return QString::fromUtf8(text::kLookupHostNotFound);
    case LookupFailure::TryAgain:
        return QString::fromUtf8(text::kLookupTryAgain);
    case LookupFailure::Other:
        break;
    }
    // Other, and any value outside the enum, gets the general text.
    return QString::fromUtf8(text::kLookupOther);
}

bool IsNetworkUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& interface : interfaces) {
        const auto flags = interface.flags();
        // An interface must be both up and running; being up alone does not count.
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack)) {
            return true;
        }
    }
    return false;
}

bool IsDottedIPv4(const QString& host)
{
    QHostAddress address;
    // setAddress also accepts IPv6 text, hence the protocol check; "::1" is refused.
    return address.setAddress(host) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

int SystemHostResolver::lookup(const QString& name, QObject* receiver,
                               std::function<void(const QHostInfo&)> done)
{
    return QHostInfo::lookupHost(name, receiver, std::move(done));
}

void SystemHostResolver::abort(int id)
{
    QHostInfo::abortHostLookup(id);
}

} // namespace horvane::query
