/*
 * Runs the built program as a child process, from a copy placed in an empty temporary folder. It
 * checks that the program stays up until a SIGTERM ends it with exit code 0, and that it then
 * leaves a ZAL.ini in that folder beginning with view mode 2.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// The real program: it keeps running until closed and writes its settings beside itself.
class ZalProgramTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void runsUntilClosedAndWritesSettings()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("zal"));
        // The copy runs from an empty folder, so the INI checked later can only come from this
        // run.
        QVERIFY(QFile::copy(QStringLiteral(ZAL_BINARY), program));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ZAL.ini"))));

        QProcess zal;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the window open without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        zal.setProcessEnvironment(env);
        zal.start(program, {});
        QVERIFY(zal.waitForStarted());
        // Returning false after 2.5 s means the program was still running.
        QVERIFY2(!zal.waitForFinished(2500), "zal ended on its own");

        // A polite close, as a session logout sends it.
        ::kill(pid_t(zal.processId()), SIGTERM);
        QVERIFY(zal.waitForFinished(10000));
        // Normal exit with code 0: SIGTERM led to an orderly shutdown, not a kill.
        QCOMPARE(zal.exitStatus(), QProcess::NormalExit);
        QCOMPARE(zal.exitCode(), 0);

        QFile ini(dir.filePath(QStringLiteral("ZAL.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        // [STATE] must be the first section, with VIEWMODE=2 as its first key.
        QVERIFY2(text.startsWith(QStringLiteral("[STATE]\nVIEWMODE=2\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("WND_RIGHT=")));
        QVERIFY(text.contains(QStringLiteral("OPENPATH=")));
    }
};

// The test itself has no widgets, so no GUI application object is created.
QTEST_GUILESS_MAIN(ZalProgramTest)
#include "zal_program_test.moc"
