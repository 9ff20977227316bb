// The backup commands of the main window: creating a backup of the selected rows, opening it in
// the restore dialog, copying a row to the security clipboard, and the defaults dialog.
#include "tests/support/ntfs_volume.h"
#include "tests/support/require_ntfs_qtest.h"
#include "zal/app/backup_commands.h"
#include "zal/app/main_list.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/backup/backup_format.h"
#include "zal/backup/restore_dlg.h"
#include "zal/backup/restore_list_model.h"
#include "zal/security/security_clipboard.h"
#include "zal/ui/qor_ex_button.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace zal;

// initTestCase builds one application instance for every slot, and cleanupTestCase tears it down,
// so all slots share the main window and whatever it keeps, such as the security clipboard
// indicator.
class BackupCommandsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programDir;
    std::unique_ptr<CZALApp> m_app;
    CZALDlg* m_dlg = nullptr;

private slots:
    void initTestCase()
    {
        testsupport::sharedNtfsVolume();
        m_app = std::make_unique<CZALApp>(m_programDir.path());
        QVERIFY(m_app->InitInstance());
        m_dlg = m_app->mainWindow();
        // Messages go to a sink that drops them instead of being shown.
        m_dlg->SetMessageSink([](QMessageBox::Icon, const QString&) {});
    }
    void cleanupTestCase()
    {
        // Clears the global file asker that the slots set, before the application is destroyed.
        SetBackupFileAsker(nullptr);
        m_app.reset();
    }

    void backupThenRestoreDialog()
    {
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("cmd_backup"));
        QStringList paths;
        for (const char* name : {"a.txt", "b.txt"}) {
            QFile f(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            paths.append(f.fileName());
        }
        QDir().mkpath(folder + QStringLiteral("/c"));
        paths.append(folder + QStringLiteral("/c"));
        m_dlg->SwitchView(CZALDlg::kEditMode);
        CMainList* list = m_dlg->EditList();
        // The true argument is expected to leave the added rows selected, which the count of 3
        // below checks.
        list->AddPaths(paths, true);
        QTRY_VERIFY_WITH_TIMEOUT(!list->IsFilling(), 20000);
        QCOMPARE(list->SelectedCount(), 3);

        const QString chosen = folder + QStringLiteral("/saved");
        bool askedToSave = false;
        // The asker replaces the file dialog. save is true when the command wants a place to
        // write, and the returned name has no extension, so the backup is expected at that path
        // plus .SBAK.
        SetBackupFileAsker([&](QWidget*, bool save) {
            askedToSave = save;
            return chosen;
        });
        m_dlg->OnCreateBackup();
        QVERIFY(askedToSave);
        QFile file(chosen + QStringLiteral(".SBAK"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        BackupContents contents;
        QCOMPARE(ReadBackup(file, &contents), BackupReadStatus::Ok);
        // Items keep the order of the given paths, so index 2 is the folder c.
        QCOMPARE(contents.items.size(), 3);
        QCOMPARE(contents.items[2].path, paths[2]);

        SetBackupFileAsker([&](QWidget*, bool save) {
            askedToSave = save;
            return file.fileName();
        });
        // Restoring asks with save false and is expected to open a non-modal child dialog that
        // lists the three backed-up items.
        m_dlg->OnRestoreBackup();
        QVERIFY(!askedToSave);
        auto* dialog = m_dlg->findChild<CRestoreDlg*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->Mode(), RestoreMode::Backup);
        QCOMPARE(dialog->Model()->rowCount(), 3);

        dialog->List()->selectionModel()->select(
            dialog->Model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Copying row 1 puts b.txt's saved descriptor on the security clipboard, and the indicator
        // shows its path with a (Backup) suffix.
        dialog->CopySelectedRow();
        QCOMPARE(m_dlg->ClipboardIndicator()->text(), paths[1] + QStringLiteral(" (Backup)"));
        QVERIFY(m_dlg->ClipboardIndicator()->isEnabled());
        QCOMPARE(TheSecurityClipboard().descriptor, contents.items[1].descriptor);
        dialog->close();
        // QTRY polls until the closed dialog is no longer among the window's children.
        QTRY_VERIFY(!m_dlg->findChild<CRestoreDlg*>());
        m_dlg->ClearClipboardIndicator();
    }

    void cancelledDialogsDoNothing()
    {
        // An empty string from the asker stands for a cancelled file dialog.
        SetBackupFileAsker([](QWidget*, bool) { return QString(); });
        m_dlg->OnRestoreBackup();
        QVERIFY(!m_dlg->findChild<CRestoreDlg*>());
        m_dlg->OnCreateBackup(); // nothing to check but that nothing is written or shown
    }

    void resetDefaultsOpensTheDefaultsList()
    {
        m_dlg->OnResetDefaults();
        auto* dialog = m_dlg->findChild<CRestoreDlg*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->Mode(), RestoreMode::Defaults);
        QVERIFY(!dialog->OpenButton()->isVisible());
        QVERIFY(dialog->Model()->rowCount() > 0); // at least the root of this system
        dialog->close();
        QTRY_VERIFY(!m_dlg->findChild<CRestoreDlg*>());
    }
};

QTEST_MAIN(BackupCommandsTest)
#include "backup_commands_test.moc"
