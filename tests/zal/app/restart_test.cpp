// Start arguments, the administrator-rights check, the restart command and its follow-up, and the
// main window's offer (shown only without rights, keeping the folder and the edit list).
#include "zal/app/admin_offer.h"
#include "zal/app/admin_rights.h"
#include "zal/app/elevated_restart.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/start_arguments.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace zal;

// Lets StartArguments be used as a QTest data column and be compared through QFETCH.
Q_DECLARE_METATYPE(zal::StartArguments)

class RestartTest : public QObject
{
    Q_OBJECT
private:
    // Holds the fake pkexec scripts and the folder and item used by the window test.
    QTemporaryDir m_dir;

    // Writes a /bin/sh script and makes it executable for its owner; if the file cannot be opened
    // it returns an empty path.
    QString Script(const QString& name, const QByteArray& body)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }

private Q_SLOTS:
    void parsesStartArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<StartArguments>("expected");
        // A default StartArguments means view 0, no folder and no paths; the fields are viewMode,
        // folder and paths, in that order.
        QTest::newRow("nothing") << QStringList{"zal"} << StartArguments{};
        // Relative paths are joined to the given working folder and cleaned, so "./d/../e" becomes
        // "/work/here/e".
        QTest::newRow("paths, relative ones from the working folder")
            << QStringList{"zal", "/mnt/a", "b/c", "./d/../e"}
            << StartArguments{0, {}, {"/mnt/a", "/work/here/b/c", "/work/here/e"}};
        // "--view browse" gives view 2 and "--view edit" gives view 1; a folder containing a space
        // stays a single argument.
        QTest::newRow("folder and view")
            << QStringList{"zal", "--view", "browse", "--folder", "/mnt/x y"}
            << StartArguments{2, "/mnt/x y", {}};
        // After "--" every argument is a path, so "--folder" becomes the relative path
        // "/work/here/--folder".
        QTest::newRow("after -- a path may look like an option")
            << QStringList{"zal", "--view", "edit", "--", "--folder", "/a"}
            << StartArguments{1, {}, {"/work/here/--folder", "/a"}};
        // "--geometry" is unknown and skipped, "/p" is kept as a path, and the trailing "--folder"
        // has no value, so it is dropped.
        QTest::newRow("unknown options and a missing value are ignored")
            << QStringList{"zal", "--geometry", "/p", "--folder"} << StartArguments{0, {}, {"/p"}};
        QTest::newRow("an unknown view keeps the stored one")
            << QStringList{"zal", "--view", "tiles"} << StartArguments{};
    }
    void parsesStartArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(StartArguments, expected);
        const StartArguments got = ParseStartArguments(arguments, QStringLiteral("/work/here"));
        QCOMPARE(got.viewMode, expected.viewMode);
        QCOMPARE(got.folder, expected.folder);
        QCOMPARE(got.paths, expected.paths);
        // What a restart passes on reads back the same.
        QVERIFY(ParseStartArguments(QStringList{"zal"} + StartArgumentList(got), "/") == got);
    }

    void administratorRights_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<uint>("euid");
        QTest::addColumn<bool>("expected");
        // CapEff is a hexadecimal capability mask; an effective uid of 0 counts as administrator
        // even when the mask is all zeros.
        QTest::newRow("root") << QByteArray("CapEff:\t0000000000000000\n") << 0U << true;
        QTest::newRow("no capabilities")
            << QByteArray("CapEff:\t0000000000000000\n") << 1000U << false;
        // A mask of 9 sets Linux capability bits 0 (CAP_CHOWN) and 3 (CAP_FOWNER); the next row
        // shows that bit 3 alone is not enough.
        QTest::newRow("chown and fowner")
            << QByteArray("CapEff:\t0000000000000009\n") << 1000U << true;
        QTest::newRow("fowner only") << QByteArray("CapEff:\t0000000000000008\n") << 1000U << false;
        // Status text with no CapEff line counts as no rights.
        QTest::newRow("no line") << QByteArray("Name:\tzal\n") << 1000U << false;
    }
    void administratorRights()
    {
        QFETCH(QByteArray, status);
        QFETCH(uint, euid);
        QFETCH(bool, expected);
        QCOMPARE(HasAdministratorRights(status, euid), expected);
    }

    void restartCommand()
    {
        // The environment starts empty rather than as a copy of the system one, so only these
        // three variables can be handed over.
        QProcessEnvironment env;
        env.insert("DISPLAY", ":1");
        env.insert("XAUTHORITY", "/home/u/.Xauthority");
        env.insert("SECRET", "x");
        const StartArguments start{2, "/mnt/w", {"/mnt/w/a", "/mnt/v/b c"}};

        const ElevatedCommand installed =
            RestartCommand("/usr/bin/pkexec", "/usr/bin/zal", "/usr/bin/zal", start, env);
        QCOMPARE(installed.program, QStringLiteral("/usr/bin/pkexec"));
        QCOMPARE(installed.arguments, (QStringList{"/usr/bin/zal", "--view", "browse", "--folder",
                                                   "/mnt/w", "--", "/mnt/w/a", "/mnt/v/b c"}));

        // A copy outside the policy's path gets the display handed over, nothing else.
        const ElevatedCommand other =
            RestartCommand("/usr/bin/pkexec", "/src/build/zal/zal", "/usr/bin/zal", start, env);
        QCOMPARE(other.arguments.mid(0, 4),
                 (QStringList{"env", "DISPLAY=:1", "XAUTHORITY=/home/u/.Xauthority",
                              "/src/build/zal/zal"}));
        QVERIFY(!other.arguments.join(' ').contains("SECRET"));
    }

    void failureMessages()
    {
        // A dismissed request gives an empty message, so nothing is reported to the user.
        QVERIFY(PkexecFailureMessage("Error executing command as another user: Request dismissed")
                    .isEmpty());
        QVERIFY(PkexecFailureMessage(
                    "Error executing command as another user: No authentication agent found.")
                    .contains("no polkit authentication agent"));
        QVERIFY(PkexecFailureMessage("Error executing command as another user: Not authorized")
                    .contains("Not authorized"));
    }

    void restartFollowsTheStartedProcess()
    {
        // pkexec without an agent ends at once and says why.
        {
            ElevatedRestart restart;
            QSignalSpy failed(&restart, &ElevatedRestart::failed);
            QSignalSpy started(&restart, &ElevatedRestart::programStarted);
            // The fake pkexec writes the no-agent error to stderr and exits 127, so the restart
            // must fail with that explanation and never report the program as started.
            const QString pkexec = Script(
                "no-agent", "echo 'Error executing command as another user: No authentication "
                            "agent found.' >&2\nexit 127");
            QVERIFY(restart.Start({pkexec, {}}, "zal"));
            QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
            QVERIFY(failed.at(0).at(0).toString().contains("no polkit authentication agent"));
            QCOMPARE(started.count(), 0);
        }
        // Authorised: the process becomes the program.
        {
            ElevatedRestart restart;
            QSignalSpy started(&restart, &ElevatedRestart::programStarted);
            // exec "$@" replaces the script with the given command, so the process becomes sleep,
            // the name passed as Start's second argument.
            const QString pkexec = Script("authorised", "exec \"$@\"");
            QVERIFY(restart.Start({pkexec, {"sleep", "30"}}, "sleep"));
            QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 10000);
            ::kill(pid_t(restart.ProcessId()), SIGTERM);
        }
    }

    void windowOffersTheRestartOnlyWithoutRights()
    {
        QTemporaryDir programDir;
        const QString folder = m_dir.filePath("open");
        QVERIFY(QDir().mkpath(folder + "/sub"));
        const QString item = m_dir.filePath("item.txt");
        QFile(item).open(QIODevice::WriteOnly);

        CZALApp app(programDir.path());
        // Starts in view 1, the edit view, on the folder, with two items in the edit list.
        app.StartWith = {1, folder, {item, folder + "/sub"}};
        QVERIFY(app.InitInstance());
        CZALDlg* dlg = app.mainWindow();
        dlg->SetMessageSink([](QMessageBox::Icon, const QString&) {});
        // Filling the edit list can take a while, so the wait allows up to 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->EditList()->IsFilling(), 20000);
        QCOMPARE(dlg->ViewModeShown(), int(CZALDlg::kEditMode));
        QCOMPARE(dlg->CurrentFolder(), folder);
        QCOMPARE(dlg->EditList()->Model()->rowCount(), 2);

        dlg->SetAdministratorRights(true);
        // With rights the offer is either never created or hidden.
        QVERIFY(!dlg->AdminOffer() || dlg->AdminOffer()->isHidden());

        dlg->SetAdministratorRights(false);
        QVERIFY(dlg->AdminOffer() && !dlg->AdminOffer()->isHidden());
        QVERIFY(dlg->AdminOffer()->Text().contains("Not running as administrator"));
        QCOMPARE(dlg->AdminOffer()->RestartButton()->text(),
                 QStringLiteral("Restart as administrator"));
        // The restart arguments carry the current folder, the view and the edit list's paths; the
        // paths are compared as sets because their order is not checked.
        const StartArguments restart = dlg->RestartArguments();
        QCOMPARE(restart.folder, folder);
        QCOMPARE(restart.viewMode, int(CZALDlg::kEditMode));
        QCOMPARE(QSet<QString>(restart.paths.begin(), restart.paths.end()),
                 (QSet<QString>{item, folder + "/sub"}));

        // Getting rights back hides the offer again.
        dlg->SetAdministratorRights(true);
        QVERIFY(dlg->AdminOffer()->isHidden());
        dlg->close();
    }
};

QTEST_MAIN(RestartTest)
#include "restart_test.moc"
