#pragma once

#include <QHostInfo>
#include <QString>

namespace horvane::query {

// The four outcomes of a failed look-up that the user is told apart.
enum class LookupFailure
{
    NetworkDown,  // no network interface up
    HostNotFound, // the name does not exist
    TryAgain,     // the name server did not answer
    Other,
};

// networkUp: some interface other than loopback is up and running.
LookupFailure ClassifyLookupFailure(QHostInfo::HostInfoError error, const QString& errorString,
                                    bool networkUp);
QString LookupFailureMessage(LookupFailure failure);
bool IsNetworkUp();

// True for a dotted IPv4 address, which needs no look-up.
bool IsDottedIPv4(const QString& host);

} // namespace horvane::query
