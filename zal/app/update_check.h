#pragma once

#include "zal/app/update_version.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcUpdate)

class QNetworkAccessManager;
class QNetworkReply;

namespace zal {

// The update server: [UPDATE] Url of the settings file, the base address the two paths below
// are appended to.
inline constexpr char kDefaultUpdateBase[] = "https://velmora.example.org";
inline constexpr char kVersionFilePath[] = "/software/zal/zalupdate.tmp";
inline constexpr char kDownloadPagePath[] = "/software/zal/main.html";
inline constexpr char kUpdateAgent[] = "ZAL/1.0";
constexpr qint64 kMaxVersionFileBytes = 8192; // larger version files are not read
constexpr int kUpdateTimeoutMs = 30000;       // a request that stalls this long is given up

QString ReadUpdateBase(const QString& settingsFile);

// `base` followed by `path` when `base` is an http or https address with a host; an invalid
// address otherwise. Only such addresses are ever requested or opened.
QUrl UpdateAddress(const QString& base, const char* path);

struct UpdateResult
{
    bool newer = false;
    VersionFile file;  // the defaults when the download failed
    QString text;      // string 198 filled in, or string 199
    QUrl downloadPage; // the page to open when the user wants the new version
};

// One update check: downloads the version file (kept in memory, never on disk), compares its
// version with the built-in one and reports. A failed download (no network, refused, an HTTP
// error, a time-out, a file too large) reads as "no new version"; the cause goes to the log.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    explicit UpdateCheck(const QString& base, QObject* parent = nullptr);
    ~UpdateCheck() override;

    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // Sends the request and returns at once; finished() follows.
    void Start();
    const UpdateResult& Result() const { return m_result; }

signals:
    void finished();

private:
    void OnReadyRead();
    void OnFinished();
    void Finish(const QByteArray& body);

    QString m_base;
    int m_timeoutMs = kUpdateTimeoutMs;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    bool m_tooLarge = false;
    bool m_done = false;
    UpdateResult m_result;
};

} // namespace zal
