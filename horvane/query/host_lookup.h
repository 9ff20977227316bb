#pragma once

#include <QHostInfo>
#include <QString>
#include <functional>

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

// Asynchronous host-name look-ups as the engine starts and cancels them. The answer comes later
// from the event loop, to receiver's thread, with the id lookup() returned as its lookupId().
class HostResolver
{
public:
    virtual ~HostResolver() = default;
    // The request's id, or -1 when it was refused.
    virtual int lookup(const QString& name, QObject* receiver,
                       std::function<void(const QHostInfo&)> done) = 0;
    virtual void abort(int id) = 0;
};

// The system's resolver through QHostInfo.
class SystemHostResolver final : public HostResolver
{
public:
    int lookup(const QString& name, QObject* receiver,
               std::function<void(const QHostInfo&)> done) override;
    void abort(int id) override;
};

} // namespace horvane::query
