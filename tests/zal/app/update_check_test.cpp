// The update check against an HTTP server on 127.0.0.1: version comparison, the message texts,
// failed downloads that read as "no new version" with a log line, and nothing left on disk.
#include "loopback_http_server.h"
#include "zal/app/update_check.h"
#include "zal/app/update_version.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zal;

namespace {

// The path, under the base address, that each check asks for; answersFromTheVersionFile asserts
// that it is the only request made.
const QByteArray kVersionPath = "/software/zal/zalupdate.tmp";

// Runs one check to its end and returns its result.
UpdateResult RunCheck(const QString& base, int timeoutMs = 5000)
{
    // The spy watches finished, and the result is read only after that signal has come.
    UpdateCheck check(base);
    check.SetTimeout(timeoutMs);
    QSignalSpy done(&check, &UpdateCheck::finished);
    check.Start();
    // The spy waits 5000 ms beyond the check's own timeout, so a check that times out still
    // reports before the spy gives up. For example, a 300 ms check is waited on for up to 5300 ms.
    // If finished never comes, a default UpdateResult is returned.
    if (!done.wait(timeoutMs + 5000))
        return {};
    return check.Result();
}

} // namespace

// TMPDIR points at a private folder for the whole run, so cleanupTestCase can prove that no check
// leaves a file behind.
class UpdateCheckTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_temp; // the temporary folder while the tests run
    // qgetenv gives a null array when TMPDIR was unset, which lets cleanup unset it again instead
    // of setting it to an empty value.
    QByteArray m_oldTmp;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        // Confirms that Qt's temporary path now follows TMPDIR; both sides are canonical, so a
        // symbolic link in the folder's path does not break the comparison.
        QCOMPARE(QDir::tempPath(), QDir(m_temp.path()).canonicalPath());
    }

    void cleanupTestCase()
    {
        // Every check below has run: the temporary folder holds nothing of them.
        QDir temp(m_temp.path());
        // Hidden and system entries are listed too, so even a dot file left behind by a download
        // fails the test.
        QCOMPARE(
            temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList());
        // Restores TMPDIR as it was before the run.
        if (m_oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }

    void comparesVersions_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("newer");
        QTest::newRow("last field higher") << "1.3.0.130"
                                           << "1.3.0.129" << true;
        QTest::newRow("same") << "1.3.0.129"
                              << "1.3.0.129" << false;
        QTest::newRow("older, larger last field") << "1.2.9.999"
                                                  << "1.3.0.129" << false;
        QTest::newRow("missing fields count 0") << "2.0"
                                                << "1.3.0.129" << true;
        QTest::newRow("default of the file") << "1"
                                             << "1.3.0.129" << false;
        QTest::newRow("empty") << ""
                               << "1.3.0.129" << false;
        QTest::newRow("not a number") << "abc"
                                      << "1.3.0.129" << false;
        QTest::newRow("third field") << "1.3.1"
                                     << "1.3.0.129" << true;
        QTest::newRow("fifth field ignored") << "1.3.0.129.7"
                                             << "1.3.0.129" << false;
        QTest::newRow("leading zeros") << "01.03.00.130"
                                       << "1.3.0.129" << true;
        QTest::newRow("digits before junk") << "1.3.0.13x"
                                            << "1.3.0.129" << false;
        QTest::newRow("numbers, not text") << "1.10"
                                           << "1.9" << true;
        QTest::newRow("negative") << "1.3.0.-1"
                                  << "1.3.0.0" << false;
    }

    void comparesVersions()
    {
        QFETCH(QString, remote);
        QFETCH(QString, local);
        QFETCH(bool, newer);
        // The remote version goes first; swapping the arguments would invert every true row.
        QCOMPARE(IsNewerVersion(remote, local), newer);
    }

    // The page path is appended to the base. A trailing slash gives no double slash, a path prefix
    // is kept, and the query and fragment are dropped. A file or script scheme, a base without a
    // host, or an empty base gives an invalid address, which the expected column shows as an empty
    // string.
    void buildsAddressesUnderTheBase_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("page");
        QTest::newRow("default") << QString::fromLatin1(kDefaultUpdateBase)
                                 << "https://velmora.example.org/software/zal/main.html";
        QTest::newRow("trailing slash") << "http://127.0.0.1:8080/"
                                        << "http://127.0.0.1:8080/software/zal/main.html";
        QTest::newRow("path prefix") << "http://127.0.0.1/mirror/"
                                     << "http://127.0.0.1/mirror/software/zal/main.html";
        QTest::newRow("query and fragment dropped")
            << "https://h.example.org/a?x=1#y"
            << "https://h.example.org/a/software/zal/main.html";
        QTest::newRow("file scheme") << "file:///etc"
                                     << "";
        QTest::newRow("script scheme") << "javascript:alert(1)"
                                       << "";
        QTest::newRow("no host") << "http://"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void buildsAddressesUnderTheBase()
    {
        QFETCH(QString, base);
        QFETCH(QString, page);
        const QUrl url = UpdateAddress(base, kDownloadPagePath);
        // An invalid URL is mapped to an empty string, so the rejected rows can expect "".
        QCOMPARE(url.isValid() ? url.toString() : QString(), page);
    }

    void readsTheBaseFromTheSettings()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("ZAL.ini"));
        // The INI does not exist yet, because QTemporaryDir creates only the folder; a missing
        // file gives the default base.
        QCOMPARE(ReadUpdateBase(ini), QString::fromLatin1(kDefaultUpdateBase));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A [STATE] section ahead of [update] shows that other sections do not disturb the read of
        // url.
        file.write("[STATE]\nVIEWMODE=2\n[update]\nurl=http://127.0.0.1:9/\n");
        file.close();
        QCOMPARE(ReadUpdateBase(ini), QStringLiteral("http://127.0.0.1:9/"));
    }

    // Section and key names match in any case, as the "[ver]", "new=" and "info=" row shows. Each
    // ";" in Info becomes a line break in the message. With no Info, two empty lines sit between
    // the version line and the question. A file without the section, or an HTML page in its place,
    // reads as no newer version. Placeholder text such as "%s" in the notes is shown exactly as
    // written.
    void answersFromTheVersionFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("shown"); // the message box text
        const QString none = QStringLiteral("There is no new version available at this time!");
        QTest::newRow("newer, notes on lines")
            << QByteArray("[VER]\r\nNew=1.3.0.130\r\nInfo=Line one;Line two\r\n") << true
            << "A new version of  Velmora (1.3.0.130) is available.\n\nLine one\nLine two\n\n"
               "Do you want to download it?";
        QTest::newRow("same version")
            << QByteArray("[VER]\nNew=1.3.0.129\nInfo=x\n") << false << none;
        QTest::newRow("older") << QByteArray("[VER]\nNew=1.2.9.999\n") << false << none;
        QTest::newRow("two fields") << QByteArray("[VER]\nNew=2.0\n") << true
                                    << "A new version of  Velmora (2.0) is available.\n\n\n\n"
                                       "Do you want to download it?";
        QTest::newRow("placeholders in the notes stay")
            << QByteArray("[ver]\nnew=1.4\ninfo=100%s done\n") << true
            << "A new version of  Velmora (1.4) is available.\n\n100%s done\n\n"
               "Do you want to download it?";
        QTest::newRow("no section") << QByteArray("New=9.0\n") << false << none;
        QTest::newRow("an HTML page")
            << QByteArray("<html><body>moved</body></html>") << false << none;
    }

    void answersFromTheVersionFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, newer);
        QFETCH(QString, shown);
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        // The third value is the one the "large" and "stream" rows in the failure test switch
        // between for the same oversized body.
        server.SetAnswer(kVersionPath, {200, file, true});
        const UpdateResult result = RunCheck(server.BaseUrl());
        QCOMPARE(result.newer, newer);
        QCOMPARE(MessageBoxText(result.text), shown);
        // The download page is built from the same base whether or not a newer version was found.
        QCOMPARE(result.downloadPage.toString(),
                 server.BaseUrl() + QStringLiteral("/software/zal/main.html"));
        // Exactly one request is made, to the version path, with the user agent "ZAL/1.0".
        QCOMPARE(server.Requests().size(), 1);
        QCOMPARE(server.Requests()[0].path, kVersionPath);
        QCOMPARE(server.Requests()[0].userAgent, QByteArray("ZAL/1.0"));
    }

    void notesKeepTheirBreakPairs()
    {
        const VersionFile file = ParseVersionFile("[VER]\nNew=1.3.0.130\nInfo=Line one;Line two\n");
        // Each ";" becomes the pair "\n\r", and NewVersionText joins its parts with the same pair.
        // MessageBoxText in the previous test turns each pair into one "\n": here
        // "available.\n\r\n\rLine one" is shown as "available.\n\nLine one".
        QCOMPARE(file.info, QStringLiteral("Line one\n\rLine two"));
        QCOMPARE(NewVersionText(file),
                 QStringLiteral("A new version of  Velmora (1.3.0.130) is available.\n\r\n\r"
                                "Line one\n\rLine two\n\r\n\rDo you want to download it?"));
        // The buffers of the file's reader: 259 and 1039 characters.
        const VersionFile longFile = ParseVersionFile("[VER]\nNew=" + QByteArray(300, '1') +
                                                      "\nInfo=" + QByteArray(2000, 'i') + "\n");
        // The over-long values are cut, not rejected: 300 digits keep 259 and 2000 characters keep
        // 1039.
        QCOMPARE(longFile.newVersion.size(), 259);
        QCOMPARE(longFile.info.size(), 1039);
    }

    // Each row names a way for the download to fail and a fragment of the warning that must be
    // logged for it. A 300 ms timeout applies, as the "no answer" text states, and 8192 bytes is
    // the largest file accepted.
    void failedDownloadsReadAsNoNewVersion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("log");
        QTest::newRow("404") << "404"
                             << "failed:";
        QTest::newRow("server error") << "500"
                                      << "failed:";
        QTest::newRow("closed port") << "closed"
                                     << "failed:";
        QTest::newRow("no answer") << "silent"
                                   << "failed: no answer within 300 ms";
        QTest::newRow("announced too large") << "large"
                                             << "larger than 8192 bytes";
        QTest::newRow("streamed too large") << "stream"
                                            << "larger than 8192 bytes";
        QTest::newRow("not http") << "ftp"
                                  << "not an http or https address";
    }

    void failedDownloadsReadAsNoNewVersion()
    {
        QFETCH(QString, how);
        QFETCH(QString, log);
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        // A huge file that would say "newer" if it were read.
        const QByteArray huge = "[VER]\nNew=9.0\nInfo=" + QByteArray(1 << 20, 'x') + "\n";
        // The "404" row changes nothing here, so the server has no answer set for the version
        // path.
        QString base = server.BaseUrl();
        // The error answer carries a newer version in its body, to show that the body of a failed
        // request is not read.
        if (how == u"500")
            server.SetAnswer(kVersionPath, {500, "[VER]\nNew=9.0\n", true});
        else if (how == u"closed")
            base = QStringLiteral("http://127.0.0.1:%1").arg(LoopbackHttpServer::ClosedPort());
        else if (how == u"silent")
            server.SetSilent(true);
        else if (how == u"large")
            server.SetAnswer(kVersionPath, {200, huge, true});
        else if (how == u"stream")
            server.SetAnswer(kVersionPath, {200, huge, false});
        else if (how == u"ftp")
            base = QStringLiteral("ftp://127.0.0.1/");
        // The warning must match the escaped, literal fragment. ignoreMessage also makes QTest
        // fail the test if no such warning appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(log)));
        // The short timeout ends the "silent" row after 300 ms instead of 5000.
        const UpdateResult result = RunCheck(base, 300);
        QVERIFY(!result.newer);
        QCOMPARE(result.text, QStringLiteral("There is no new version available at this time!"));
        // A failed download leaves the file's version at "1", the same text the "default of the
        // file" version row compares as not newer.
        QCOMPARE(result.file.newVersion, QStringLiteral("1"));
    }
};

QTEST_MAIN(UpdateCheckTest)
#include "update_check_test.moc"
