// "Inheritance Permissions" and "Replace all child object permissions" run from the main window
// on rows of a real NTFS volume.
#include "tests/support/ntfs_volume.h"
#include "tests/support/require_ntfs_qtest.h"
#include "tests/zal/app/app_test_helpers.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/bulk/replace_child_permissions_dlg.h"
#include "zal/platform/security_services.h"
#include "zal/platform/xattr_security.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zal;

using testapp::WaitIdle;

namespace {

QByteArray Raw(const QString& path)
{
    QByteArray bytes;
    readDescriptorAttribute(path, &bytes);
    return bytes;
}

SecurityDescriptor Stored(const QString& path)
{
    return SecurityDescriptor::fromBytes(Raw(path)).value_or(SecurityDescriptor());
}

// Builds a descriptor with the given owner, Administrators as group, a DACL made of entries and
// the given control flags, and stores it straight into the descriptor attribute. QCOMPARE in a
// void helper returns only from this helper on failure, so the calling test goes on to its own
// checks.
void Write(const QString& path, const Sid& owner, const QList<Ace>& entries, quint16 control)
{
    SecurityDescriptor sd;
    sd.setOwner(owner);
    sd.setGroup(Sid::administrators());
    sd.setDacl(Acl(entries));
    sd.setControl(control);
    QCOMPARE(writeDescriptorAttribute(path, sd.bytes()), ERROR_SUCCESS);
}

// Opening write-only creates the file empty, or truncates an existing one. QFile closes it when f
// leaves scope, so the file exists on disk before the caller's next step.
void Touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// One application instance serves every test in the class. Each test loads its own rows into the
// edit list through SelectInEditList and then calls a main-window command directly, as a menu
// click would.
class TreeCommandsTest : public QObject
{
    Q_OBJECT
private:
    // Its path is handed to CZALApp as the program folder; it is removed only with the test
    // object, after cleanupTestCase has reset m_app.
    QTemporaryDir m_programDir;
    std::unique_ptr<CZALApp> m_app;
    // Taken from m_app->mainWindow() in initTestCase and never deleted here; it is used only while
    // m_app is alive.
    CZALDlg* m_dlg = nullptr;

    // The edit list holding exactly these paths, all selected.
    void SelectInEditList(const QStringList& paths)
    {
        // The edit list is the one the commands act on, so the view switches to edit mode before
        // the list is cleared and refilled.
        m_dlg->SwitchView(CZALDlg::kEditMode);
        CMainList* list = m_dlg->EditList();
        list->ClearRows();
        list->AddPaths(paths, true);
        // Rows are counted only after the list has gone idle, so work the list still has pending
        // cannot leave the count short.
        WaitIdle(list);
        // Each given path must yield exactly one selected row; a duplicate or rejected path makes
        // the count differ from paths.size().
        QCOMPARE(list->SelectedCount(), int(paths.size()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Called only for its effect, so the shared volume exists before the application starts
        // and reads the file system.
        testsupport::sharedNtfsVolume();
        m_app = std::make_unique<CZALApp>(m_programDir.path());
        QVERIFY(m_app->InitInstance());
        m_dlg = m_app->mainWindow();
        // Messages are dropped, so no message box can wait for a click while a test runs.
        m_dlg->SetMessageSink([](QMessageBox::Icon, const QString&) {});
        WaitIdle(m_dlg->BrowseList());
    }

    // The app is destroyed here, before m_programDir is removed along with the test object.
    void cleanupTestCase() { m_app.reset(); }

    // On a volume's root and a folder: only the folder changes.
    void inheritanceResetSkipsVolumeRoots()
    {
        REQUIRE_NTFS();
        const QString base = testsupport::freshFolder(QStringLiteral("cmd-inherit"));
        const QString folder = base + QStringLiteral("/folder");
        QDir().mkpath(folder);
        // The parent gets a protected DACL with one entry that both objects and containers
        // inherit. The folder gets its own protected DACL with an explicit Guests entry, so after
        // the reset the folder's only entry must be the one inherited from base.
        Write(base, Sid::users(),
              {Ace::allow(Sid::users(), 0x1200A9, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE)},
              SE_DACL_PROTECTED);
        Write(folder, Sid::guests(), {Ace::allow(Sid::guests(), FILE_ALL_ACCESS)},
              SE_DACL_PROTECTED);
        const QString volumeRoot = testsupport::sharedNtfsVolume()->mountPoint();
        // A raw snapshot of the root's attribute, so the check below proves the command left every
        // byte of it as it was.
        const QByteArray rootBefore = Raw(volumeRoot);

        SelectInEditList({volumeRoot, folder});
        m_dlg->OnInheritancePermissions();

        QCOMPARE(Raw(volumeRoot), rootBefore);
        const SecurityDescriptor sd = Stored(folder);
        // The reset also sets the folder's owner to Administrators, replacing Guests.
        QCOMPARE(sd.owner(), std::optional<Sid>(Sid::administrators()));
        // Of the two flags, only SE_DACL_AUTO_INHERITED may remain: the folder's protection is
        // removed.
        QCOMPARE(sd.control() & (SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED),
                 SE_DACL_AUTO_INHERITED);
        // The explicit Guests entry is gone; the folder's only entry is base's entry, with
        // INHERITED_ACE added to its flags.
        QCOMPARE(
            sd.dacl().entries(),
            QList<Ace>({Ace::allow(Sid::users(), 0x1200A9,
                                   OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERITED_ACE)}));
        // Updates of the list must be switched back on once the command returns.
        QVERIFY(m_dlg->EditList()->updatesEnabled());
        // The folder's row shows its new owner.
        QTRY_COMPARE(m_dlg->EditList()->Model()->Row(1).texts[kColOwner],
                     QStringLiteral("Administrators"));
    }

    void replaceChildrenNeedsAFolderFirst()
    {
        REQUIRE_NTFS();
        const QString base = testsupport::freshFolder(QStringLiteral("cmd-replace-file"));
        const QString file = base + QStringLiteral("/a.txt");
        Touch(file);
        QDir().mkpath(base + QStringLiteral("/folder"));
        SelectInEditList({file, base + QStringLiteral("/folder")});
        bool dialogShown = false;
        // A zero-delay shot runs as soon as any event loop turns. If the command opened a modal
        // dialog, the lambda records it and closes it, so the test cannot hang waiting for it.
        QTimer::singleShot(0, this, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        m_dlg->OnReplaceChildPermissions();
        // Gives the zero-delay shot its chance to run in case the command returned without
        // spinning an event loop.
        QTest::qWait(50);
        // The first selected row is a file, so the command must stop before it shows its dialog.
        QVERIFY(!dialogShown);
    }

    void replaceChildrenCopiesTheFoldersSettings()
    {
        REQUIRE_NTFS();
        const QString root = testsupport::freshFolder(QStringLiteral("cmd-replace"));
        QDir().mkpath(root + QStringLiteral("/sub"));
        Touch(root + QStringLiteral("/a.txt"));
        Touch(root + QStringLiteral("/sub/b.txt"));
        // The root gets a protected DACL with one entry for Everyone; its children keep whatever
        // they were given when they were created.
        Write(root, Sid::users(), {Ace::allow(Sid::everyone(), 0x1200A9, 0x03)}, SE_DACL_PROTECTED);
        SelectInEditList({root});

        // Answers the choice dialog with "Copy"; the progress dialog then closes itself.
        QTimer chooser;
        // The choice dialog runs its modal loop inside OnReplaceChildPermissions, and it may open
        // later than a single shot would fire. The timer therefore polls every 20 ms and clicks
        // "Copy" whenever the active modal widget is that dialog.
        connect(&chooser, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* choice = qobject_cast<bulk::CReplaceChildPermissionsDlg*>(modal))
                choice->Button(bulk::CReplaceChildPermissionsDlg::kIdCopySettings)->click();
        });
        chooser.start(20);
        m_dlg->OnReplaceChildPermissions();
        // Stopped as soon as the command returns, so the poller cannot click in a dialog opened by
        // a later test.
        chooser.stop();

        // Only the DACL part is compared, so the children may keep their own owner and group.
        const QByteArray rootDacl = Stored(root).daclPart().bytes();
        // A subfolder, a file directly under the root and a file one level deeper must each end up
        // with the root's DACL bytes.
        for (const char* child : {"/sub", "/a.txt", "/sub/b.txt"})
            QCOMPARE(Stored(root + QLatin1String(child)).daclPart().bytes(), rootDacl);
        // Lets the edit list finish any work the command left queued before the next test reuses
        // it.
        WaitIdle(m_dlg->EditList());
    }
};

// QTEST_MAIN builds a full QApplication, which the main window and its dialogs need.
QTEST_MAIN(TreeCommandsTest)
#include "tree_commands_test.moc"
