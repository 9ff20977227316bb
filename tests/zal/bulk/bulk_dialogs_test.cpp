// The bulk dialogs: the two choice dialogs' results, and the progress dialog running the tree
// apply on a real NTFS volume (counts, closing, cancel, refused writes, few updates).
#include "tests/support/ntfs_volume.h"
#include "tests/support/require_ntfs_qtest.h"
#include "tests/zal/security/raw_descriptor.h"
#include "tests/zal/security/services_hooks.h"
#include "zal/bulk/progress_dlg.h"
#include "zal/bulk/remove_inherit_tip_dlg.h"
#include "zal/bulk/replace_child_permissions_dlg.h"
#include "zal/platform/security_descriptor.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/qor_progress_ctrl.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zal;
using namespace zal::bulk;

namespace {

// A folder of `files` files and, in each of `folders` subfolders, one more file; the root gets a
// DACL of its own so that copies of it can be recognised.
QString MakeTree(const QString& name, int files, int folders)
{
    const QString root = testsupport::freshFolder(name);
    for (int i = 0; i < files; ++i)
        QFile(root + QStringLiteral("/f%1.txt").arg(i)).open(QIODevice::WriteOnly);
    for (int i = 0; i < folders; ++i) {
        const QString sub = root + QStringLiteral("/d%1").arg(i);
        QDir().mkpath(sub);
        QFile(sub + QStringLiteral("/inner.txt")).open(QIODevice::WriteOnly);
    }
    // The root gets a protected DACL with a single allow entry for Users, owner Users and group
    // Administrators. Copies of that DACL can then be told apart from the files' own descriptors
    // by byte comparison.
    SecurityDescriptor sd;
    sd.setOwner(Sid::users());
    sd.setGroup(Sid::administrators());
    sd.setDacl(Acl({Ace::allow(Sid::users(), 0x1200A9, 0x03)}));
    sd.setControl(SE_DACL_PROTECTED);
    testsecurity::WriteDescriptorAttribute(root, sd.bytes());
    return root;
}

QByteArray DaclBytes(const QString& path)
{
    const auto sd = SecurityDescriptor::fromBytes(testsecurity::ReadDescriptorAttribute(path));
    // An unparsable attribute gives an empty array, so two such objects compare equal.
    return sd ? sd->daclPart().bytes() : QByteArray();
}

// Counts what the worker posts to the dialog besides its final message.
class PostCounter : public QObject
{
public:
    int posts = 0;
    // Counts every user-range event except the bar's "full" message and the command event type.
    // Returning false lets the dialog still receive every event it is sent.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const int type = event->type();
        if (type >= QEvent::User && type != ui::kMsgBarFull && type != ui::kCommandEventType)
            ++posts;
        return false;
    }
};

} // namespace

class BulkDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void replaceChildChoice_data()
    {
        // A nonzero value is a button id to click; 0 presses Escape instead.
        QTest::addColumn<int>("button"); // 0: Escape
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("mode");
        QTest::newRow("replace") << int(CReplaceChildPermissionsDlg::kIdReplaceWithInheritable)
                                 << int(QDialog::Accepted) << int(kChildApplyInherit);
        QTest::newRow("copy") << int(CReplaceChildPermissionsDlg::kIdCopySettings)
                              << int(QDialog::Accepted) << int(kChildApplyCopy);
        QTest::newRow("escape") << 0 << int(QDialog::Rejected) << int(kChildApplyNone);
    }
    void replaceChildChoice()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        QFETCH(int, mode);
        CReplaceChildPermissionsDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace all child object permissions"));
        // A zero-time single shot runs inside the event loop that exec() starts, so the click
        // reaches a dialog that is already modal. Called before exec(), it would have nothing to
        // act on.
        QTimer::singleShot(0, &dialog, [&] {
            if (button)
                dialog.Button(button)->click();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), result);
        // Escape gives Rejected and leaves Mode() at kChildApplyNone.
        QCOMPARE(int(dialog.Mode()), mode);
    }

    void removeInheritChoice_data()
    {
        QTest::addColumn<int>("button"); // 0: Escape, -1: closing the window
        QTest::addColumn<int>("result");
        QTest::newRow("convert") << int(CRemoveInheritTipDlg::kConvert) << 1;
        QTest::newRow("remove") << int(CRemoveInheritTipDlg::kRemove) << 3;
        QTest::newRow("do not modify") << int(CRemoveInheritTipDlg::kDoNotModify) << 2;
        // Escape and closing the window both give the same result as "do not modify".
        QTest::newRow("escape") << 0 << 2;
        QTest::newRow("close") << -1 << 2;
    }
    void removeInheritChoice()
    {
        QFETCH(int, button);
        QFETCH(int, result);
        CRemoveInheritTipDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Windows Security"));
        QVERIFY(!dialog.WarningIcon()->pixmap().isNull());
        QTimer::singleShot(0, &dialog, [&] {
            if (button > 0)
                dialog.Button(CRemoveInheritTipDlg::Result(button))->click();
            else if (button == 0)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        QCOMPARE(dialog.exec(), result);
    }

    void progressRunsTheTreeAndClosesItself_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("folders");
        QTest::addColumn<QString>("counts");
        // Three files plus one inner.txt in each of two subfolders make 5 files and 2 folders.
        // Total() counts 3 + 2*2 = 7 entries.
        QTest::newRow("tree") << 3 << 2 << QStringLiteral(" (5 Files, 2 Folders)");
        QTest::newRow("empty folder") << 0 << 0 << QStringLiteral(" (0 Files, 0 Folders)");
    }
    void progressRunsTheTreeAndClosesItself()
    {
        REQUIRE_NTFS();
        QFETCH(int, files);
        QFETCH(int, folders);
        QFETCH(QString, counts);
        const QString root = MakeTree(QStringLiteral("progress-run"), files, folders);
        CProgressDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Replace child object permissions"));
        // Before running, the name reads "..." and the bar is in marquee mode.
        QCOMPARE(dialog.NameText(), QStringLiteral("..."));
        QVERIFY(dialog.Bar()->IsMarquee());
        // Root and mode are set before StartWorker, and the worker runs before exec(). exec()
        // returns only when the dialog closes itself.
        dialog.SetRoot(root);
        dialog.SetMode(kChildApplyCopy);
        dialog.StartWorker();
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(dialog.IsFinished());
        QCOMPARE(dialog.StatusText(),
                 QStringLiteral("Setting security information on subfolders and files") + counts);
        QCOMPARE(dialog.Total(), qint64(files + 2 * folders));
        QCOMPARE(dialog.Failed(), qint64(0));
        // The bar ends at 100 in both rows. Only with files does it leave marquee mode and show a
        // name.
        QCOMPARE(dialog.Bar()->GetPos(), 100.0f);
        if (files > 0) {
            QVERIFY(!dialog.Bar()->IsMarquee());
            QVERIFY(dialog.NameText() != QStringLiteral("..."));
            // In copy mode a nested file ends up with the root's DACL bytes.
            QCOMPARE(DaclBytes(root + QStringLiteral("/d1/inner.txt")), DaclBytes(root));
        }
    }

    // Escape, the close box and the bar's own "full" message only ask the worker to stop; the
    // counting pass stops, nothing is written, and the worker's last message closes the dialog.
    void cancelStopsBeforeAnythingIsWritten()
    {
        REQUIRE_NTFS();
        const QString root = MakeTree(QStringLiteral("progress-cancel"), 4, 1);
        const QByteArray before = DaclBytes(root + QStringLiteral("/f0.txt"));
        CProgressDlg dialog;
        dialog.SetRoot(root);
        dialog.SetMode(kChildApplyInherit);
        dialog.StartWorker();
        // Pressed before the worker sees the dialog, so that the counting pass is what stops.
        dialog.CancelButton()->click();
        // Records whether Escape, the close box and the bar's "full" message all left the dialog
        // open.
        bool stayedOpen = false;
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.close();
            ui::PrivateMessageEvent full(ui::kMsgBarFull);
            // sendEvent delivers the message at once, so stayedOpen is read after all three
            // attempts have been handled.
            QCoreApplication::sendEvent(&dialog, &full);
            stayedOpen = dialog.isVisible();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(stayedOpen);
        // Because the counting pass stopped, the counts shown are zero.
        QCOMPARE(dialog.StatusText(), QStringLiteral("Setting security information on "
                                                     "subfolders and files (0 Files, 0 Folders)"));
        // f0.txt keeps its DACL bytes, so nothing was written.
        QCOMPARE(DaclBytes(root + QStringLiteral("/f0.txt")), before);
    }

    void refusedWritesShowInTheStatus()
    {
        REQUIRE_NTFS();
        const QString root = MakeTree(QStringLiteral("progress-refused"), 2, 1);
        testsecurity::HookedServices hooks;
        // The hook refuses the write for f1.txt and passes every other write to the real service.
        hooks.onWriteSecurity = [](const QString& object, const SecurityDescriptor& sd) {
            // The walk writes through a path that names the object itself, not its name.
            if (QFileInfo(object).canonicalFilePath().endsWith(QLatin1String("/f1.txt")))
                return ERROR_ACCESS_DENIED;
            return testsecurity::HookedServices::real().writeSecurity(object, sd);
        };
        CProgressDlg dialog;
        dialog.SetRoot(root);
        dialog.SetMode(kChildApplyInherit);
        dialog.StartWorker();
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.Failed(), qint64(1));
        // MakeTree(2, 1) gives 2 + 1 = 3 files and 1 folder, and the one refusal adds ", 1
        // failed".
        QVERIFY2(dialog.StatusText().endsWith(QStringLiteral("(3 Files, 1 Folders), 1 failed")),
                 qPrintable(dialog.StatusText()));
    }

    // A fast walk must not flood the event loop: far fewer updates than entries.
    void updatesAreRateLimited()
    {
        REQUIRE_NTFS();
        const int files = 400;
        const QString root = MakeTree(QStringLiteral("progress-rate"), files, 0);
        CProgressDlg dialog;
        PostCounter counter;
        dialog.installEventFilter(&counter);
        dialog.SetRoot(root);
        dialog.SetMode(kChildApplyCopy);
        dialog.StartWorker();
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.Total(), qint64(files));
        // With 400 entries, the worker may post at least one update but fewer than 100.
        QVERIFY2(counter.posts > 0 && counter.posts < files / 4,
                 qPrintable(QString::number(counter.posts)));
    }

    void abandonedDialogStopsItsWorker()
    {
        auto dialog = std::make_unique<CProgressDlg>();
        // The temporary directory is the root here; the walk may still be running when the dialog
        // is destroyed.
        dialog->SetRoot(QDir::tempPath());
        dialog->SetMode(kChildApplyCopy);
        dialog->StartWorker();
        dialog.reset(); // never shown: the destructor must not hang
        // Reached only if the destructor above returned.
        QVERIFY(true);
    }
};

QTEST_MAIN(BulkDialogsTest)
#include "bulk_dialogs_test.moc"
