// "Advanced..." from the main window on a real NTFS volume: the checks before the dialog, the
// dialog's write refreshing the row, and the main window starting a tree apply it is handed.
#include "tests/support/ntfs_volume.h"
#include "tests/support/require_ntfs_qtest.h"
#include "tests/zal/app/app_test_helpers.h"
#include "zal/advanced/ace_tree_ctrl.h"
#include "zal/advanced/advanced_dlg.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/bulk/progress_dlg.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/res/menu_158.h"
#include "zal/res/string_table.h"
#include "zal/ui/private_messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zal;

using testapp::OnModal;
using testapp::RowOf;
using testapp::WaitIdle;

namespace {

// Replaces the item's descriptor with Administrators as owner and group and a protected DACL
// holding only the given entries, so nothing is inherited from the parent and the entry count
// after an edit is predictable.
void WriteDescriptor(const QString& path, const QList<Ace>& entries)
{
    SecurityDescriptor sd;
    sd.setOwner(Sid::administrators());
    sd.setGroup(Sid::administrators());
    sd.setDacl(Acl(entries));
    sd.setControl(SE_DACL_PROTECTED);
    QCOMPARE(securityServices().writeSecurity(path, sd), ERROR_SUCCESS);
}

} // namespace

// Every message the window would show is collected in m_messages and cleared before each slot, so
// a slot can assert which message, if any, was produced.
class CmdAdvancedTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_programDir;
    std::unique_ptr<CZALApp> m_app;
    CZALDlg* m_dlg = nullptr;
    QStringList m_messages;

    // Makes a fresh folder with the named subfolders and browses to it, waiting until its rows are
    // listed so RowOf can find them.
    QString OpenFolderWith(const QString& name, const QStringList& items)
    {
        const QString folder = testsupport::freshFolder(name);
        for (const QString& item : items)
            QDir(folder).mkdir(item);
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        WaitIdle(m_dlg->BrowseList());
        return folder;
    }

    // Replaces the selection. Each path must already be a row, because RowOf returns -1 otherwise.
    void Select(const QStringList& paths)
    {
        CMainList* list = m_dlg->BrowseList();
        list->clearSelection();
        for (const QString& p : paths)
            list->selectionModel()->select(list->Model()->index(RowOf(list, p), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::sharedNtfsVolume();
        m_app = std::make_unique<CZALApp>(m_programDir.path());
        QVERIFY(m_app->InitInstance());
        m_dlg = m_app->mainWindow();
        m_dlg->SetMessageSink(
            [this](QMessageBox::Icon, const QString& text) { m_messages.append(text); });
        WaitIdle(m_dlg->BrowseList());
    }
    void cleanupTestCase() { m_app.reset(); }
    void init() { m_messages.clear(); }

    void onlyOneSelectedRow()
    {
        REQUIRE_NTFS();
        const QString folder = OpenFolderWith(QStringLiteral("adv-two"), {"a", "b"});
        Select({folder + "/a", folder + "/b"});
        // With two rows selected, the command is expected to show only the select-only-one
        // message.
        m_dlg->OnAdvanced();
        QCOMPARE(m_messages, QStringList{LoadResString(StringId::SelectOnlyOne)});
    }

    void writesAndRefreshesTheRow()
    {
        REQUIRE_NTFS();
        const QString folder = OpenFolderWith(QStringLiteral("adv-one"), {"a"});
        const QString path = folder + "/a";
        // One allow entry for Administrators gives a DACL of one entry. The dialog's Everyone
        // command adds a second, so the count of 2 below shows that the write reached the disk.
        WriteDescriptor(path, {Ace::allow(Sid::administrators(), 0x1F01FF, 0x03)});
        Select({path});
        QString shownPath;
        OnModal<CAdvancedDlg>([&](CAdvancedDlg* dialog) {
            shownPath = dialog->ObjectPath();
            dialog->OnCommand(res::kCmdTrusteeEveryone);
            dialog->OkButton()->click();
        });
        m_dlg->OnAdvanced();
        QCOMPARE(shownPath, path);
        QVERIFY(m_messages.isEmpty());
        SecurityDescriptor sd;
        QCOMPARE(securityServices().readSecurity(path, &sd), ERROR_SUCCESS);
        QCOMPARE(sd.dacl().count(), 2);
        // The row is refreshed after the write, so the wait lets the list finish filling again.
        WaitIdle(m_dlg->BrowseList());
    }

    void startsTheTreeApplyItIsHanded()
    {
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("adv-tree"));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("child")));
        bulk::CProgressDlg progress(m_dlg);
        progress.SetRoot(folder);
        progress.SetMode(bulk::kChildApplyInherit);
        // The event carries the progress dialog's address, and the window is expected to start the
        // child apply on it. The event is posted, not sent, so it is handled only once exec below
        // runs the event loop.
        QCoreApplication::postEvent(
            m_dlg, new ui::PrivateMessageEvent(ui::kMsgStartChildApply,
                                               reinterpret_cast<quintptr>(&progress)));
        // The timer bounds the wait so a dialog that never finishes cannot hang the test;
        // IsFinished then fails the check.
        QTimer::singleShot(20000, &progress, [&progress] { progress.done(0); }); // not reached
        progress.exec();
        QVERIFY(progress.IsFinished());
    }
};

QTEST_MAIN(CmdAdvancedTest)
#include "cmd_advanced_test.moc"
