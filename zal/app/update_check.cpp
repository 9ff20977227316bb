/*
 * Fetches the version file and reports the result through finished(). Start builds the address
 * from the base and sends a GET that bypasses the cache. OnReadyRead gathers at most
 * kMaxVersionFileBytes into m_body and aborts a larger reply. OnFinished takes what is left and
 * passes the body, or an empty one on any failure, to Finish. Finish runs at most once, guarded by
 * m_done: it parses the body, compares versions, fills m_result and emits finished. An unusable
 * address is also reported from the event loop, so finished() does not come from inside Start.
 */
#include "zal/app/update_check.h"

#include "zal/platform/profile_file.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcUpdate, "zal.update", QtWarningMsg)

namespace zal {
namespace {

// The system's configured proxies, for this manager only.
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return systemProxyForQuery(query);
    }
};

QString Shown(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo);
}

} // namespace

QString ReadUpdateBase(const QString& settingsFile)
{
    ProfileFile profile(settingsFile);
    // A settings file that does not exist is not loaded, so the built-in default base is read
    // back.
    if (QFileInfo::exists(settingsFile))
        profile.load();
    return profile.readString(QStringLiteral("UPDATE"), QStringLiteral("Url"),
                              QString::fromLatin1(kDefaultUpdateBase));
}

QUrl UpdateAddress(const QString& base, const char* path)
{
    // StrictMode rejects an address with invalid characters instead of repairing it.
    QUrl url(base.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {};
    url.setQuery(QString());
    url.setFragment(QString());
    QString prefix = url.path();
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    url.setPath(prefix + QLatin1String(path));
    return url;
}

UpdateCheck::UpdateCheck(const QString& base, QObject* parent)
    : QObject(parent), m_base(base), m_network(new QNetworkAccessManager(this))
{
    // The manager takes ownership of the factory.
    m_network->setProxyFactory(new SystemProxyFactory);
    m_result.downloadPage = UpdateAddress(base, kDownloadPagePath);
}

UpdateCheck::~UpdateCheck()
{
    if (m_reply) {
        m_reply->disconnect(this); // nothing is reported from a check that is going away
        m_reply->abort();
    }
}

void UpdateCheck::Start()
{
    const QUrl url = UpdateAddress(m_base, kVersionFilePath);
    if (!url.isValid()) {
        qCWarning(lcUpdate) << "update check: not an http or https address:" << m_base;
        // Reported from the event loop, as a download would be.
        QMetaObject::invokeMethod(
            this, [this] { Finish({}); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUpdateAgent));
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // When no data moves for m_timeoutMs, the request is aborted and finishes with
    // OperationCanceledError, which OnFinished reports as no answer.
    request.setTransferTimeout(m_timeoutMs);
    qCDebug(lcUpdate) << "update check:" << Shown(url);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateCheck::OnReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::OnFinished);
}

void UpdateCheck::OnReadyRead()
{
    if (m_tooLarge || !m_reply)
        return;
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // When the announced length is already over the limit, nothing is read. Otherwise at most
    // limit + 1 minus what is held is read, so one byte past the limit shows the file is too
    // large; with 8190 bytes held, read asks for 3 and 8193 trips the check.
    if (!(announced.isValid() && announced.toLongLong() > kMaxVersionFileBytes))
        m_body += m_reply->read(kMaxVersionFileBytes + 1 - m_body.size());
    if (m_body.size() <= kMaxVersionFileBytes &&
        !(announced.isValid() && announced.toLongLong() > kMaxVersionFileBytes))
        return;
    m_tooLarge = true;
    qCWarning(lcUpdate).noquote() << "update check:" << Shown(m_reply->url())
                                  << "version file larger than" << kMaxVersionFileBytes
                                  << "bytes, not read";
    m_reply->abort(); // finished() follows
}

void UpdateCheck::OnFinished()
{
    QNetworkReply* reply = m_reply;
    // m_reply is a QPointer, so it is null once the reply has been destroyed.
    if (!reply || m_done)
        return;
    // deleteLater, because this slot runs inside the reply's own finished signal.
    reply->deleteLater();
    if (!m_tooLarge && reply->error() == QNetworkReply::NoError)
        OnReadyRead(); // the rest that came with the end
    // The abort for a large file also ends with an error, so m_tooLarge is checked first and the
    // file is not logged as a network failure.
    if (m_tooLarge) {
        Finish({});
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A transfer time-out arrives as OperationCanceledError, so both codes are worded as a
        // time-out.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError ||
                              reply->error() == QNetworkReply::TimeoutError;
        const QString cause = timedOut ? QStringLiteral("no answer within %1 ms").arg(m_timeoutMs)
                                       : reply->errorString();
        qCWarning(lcUpdate).noquote()
            << "update check:" << Shown(reply->url()) << "failed:" << cause;
        Finish({});
        return;
    }
    Finish(m_body);
}

void UpdateCheck::Finish(const QByteArray& body)
{
    if (m_done)
        return;
    m_done = true;
    m_result.file = ParseVersionFile(body);
    m_result.newer = IsNewerVersion(m_result.file.newVersion, QString::fromLatin1(kBuiltInVersion));
    m_result.text = m_result.newer ? NewVersionText(m_result.file) : NoNewVersionText();
    qCDebug(lcUpdate) << "update check: offered" << m_result.file.newVersion << "newer"
                      << m_result.newer;
    emit finished();
}

} // namespace zal
