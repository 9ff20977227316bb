// "Properties" asks the desktop's file manager over a private session bus: the call carries the
// selected items' URIs at once; with no file manager on the bus the user is told so.
#include "zal/app/file_manager_properties.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/res/menu_158.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace zal;

class PropertiesTest : public QObject
{
    Q_OBJECT
private:
    // Private session bus started in initTestCase and killed in cleanupTestCase; its address goes
    // to both the dialog and the fake file manager, so neither of them uses the user's own session
    // bus.
    QProcess m_bus;
    QString m_address;
    QTemporaryDir m_programDir;
    // Holds exactly two items, the file "a b.txt" and the folder "sub"; the space in the file name
    // makes the sent URI carry an encoded character.
    QTemporaryDir m_items;
    std::unique_ptr<CZALApp> m_app;
    CZALDlg* m_dlg = nullptr;
    QStringList m_messages;

    // Selects every row of the browse list and returns the two paths the Properties command is
    // expected to send, in no particular order.
    QStringList SelectBoth()
    {
        const QStringList paths{m_items.filePath("a b.txt"), m_items.filePath("sub")};
        CMainList* list = m_dlg->BrowseList();
        list->selectAll();
        return paths;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address")});
        QVERIFY(m_bus.waitForStarted());
        // The daemon writes its address as one line on stdout because of --print-address, so the
        // test polls until that line has arrived.
        QTRY_VERIFY(m_bus.canReadLine());
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        // A unix: prefix shows the line just read is a bus address and not other output.
        QVERIFY(m_address.startsWith(QLatin1String("unix:")));

        QFile f(m_items.filePath("a b.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QDir(m_items.path()).mkdir("sub");
        m_app = std::make_unique<CZALApp>(m_programDir.path());
        QVERIFY(m_app->InitInstance());
        m_dlg = m_app->mainWindow();
        m_dlg->SetMessageSink(
            [this](QMessageBox::Icon, const QString& text) { m_messages.append(text); });
        // Must be set before any Properties command runs, because the command looks for the file
        // manager on this bus.
        m_dlg->SetPropertiesBusAddress(m_address);
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(m_items.path());
        // Selecting before the listing has finished could miss rows, so the test waits until the
        // browse list stops filling.
        QTRY_VERIFY(!m_dlg->BrowseList()->IsFilling());
    }

    void cleanupTestCase()
    {
        // The application is destroyed while the bus daemon is still running; only then is the
        // daemon stopped.
        m_app.reset();
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void nothingAnswers()
    {
        // QtTest runs the slots in declaration order, so this case runs before any fake file
        // manager has been started and nothing on the private bus can answer.
        m_messages.clear();
        SelectBoth();
        m_dlg->OnCommand(res::kCmdProperties);
        QCOMPARE(m_messages, QStringList{NoPropertiesWindowText()});
    }

    void fileManagerGetsEveryItemAtOnce()
    {
        QProcess manager;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        manager.setProcessEnvironment(env);
        manager.start(QStringLiteral(ZAL_FAKE_FILE_MANAGER), QStringList());
        QVERIFY(manager.waitForStarted());
        // The fake manager prints READY once it is on the bus; the call is sent only after that,
        // so it cannot reach an empty bus.
        QTRY_VERIFY(manager.canReadLine());
        QCOMPARE(manager.readLine().trimmed(), QByteArray("READY"));

        m_messages.clear();
        const QStringList paths = SelectBoth();
        m_dlg->OnCommand(res::kCmdProperties);
        QStringList got;
        // The fake manager prints one line per received URI and then END; each poll drains every
        // waiting line, and the wait gives up after 5000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                while (manager.canReadLine())
                    got.append(QString::fromUtf8(manager.readLine()).trimmed());
                return got.contains(QStringLiteral("END"));
            }(),
            5000);
        QStringList expected;
        for (const QString& p : paths)
            expected.append(QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded));
        expected.append(QStringLiteral("END"));
        // Only the URIs are sorted, because selection order does not matter, while END must stay
        // last so every URI arrived before the end of a single call.
        std::sort(got.begin(), got.end() - 1);
        std::sort(expected.begin(), expected.end() - 1);
        QCOMPARE(got, expected);
        QVERIFY(m_messages.isEmpty());
        manager.kill();
        manager.waitForFinished();
    }
};

QTEST_MAIN(PropertiesTest)
#include "properties_test.moc"
