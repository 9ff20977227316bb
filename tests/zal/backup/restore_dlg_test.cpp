// The restore dialog in both modes on a real NTFS volume: listing, restoring on the worker, the
// Status column, check boxes, copying and viewing a row, layout.
#include "tests/support/ntfs_volume.h"
#include "tests/support/require_ntfs_qtest.h"
#include "tests/zal/security/raw_descriptor.h"
#include "zal/backup/backup_format.h"
#include "zal/backup/backup_writer.h"
#include "zal/backup/restore_dlg.h"
#include "zal/backup/restore_list_model.h"
#include "zal/platform/security_descriptor.h"
#include "zal/security/default_descriptors.h"
#include "zal/security/security_clipboard.h"
#include "zal/security/user_values.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/qor_progress_ctrl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace zal;
using testsecurity::DescriptorBytes;
using testsecurity::ReadDescriptorAttribute;
using testsecurity::StoredDescriptor;
using testsecurity::WriteDescriptorAttribute;

namespace {

// Descriptor captured in the backup, owned by LocalSystem, with one allow entry for Users; that
// entry is what makes the first row show Read Only.
const QByteArray kSaved =
    DescriptorBytes(Sid::localSystem(), {Ace::allow(Sid::users(), 0x1200A9, 0)});
// Written over the objects after backing up, so each successful restore shows as a change.
const QByteArray kChanged =
    DescriptorBytes(Sid::users(), {Ace::allow(Sid::everyone(), 0x1F01FF, 0)});

// Takes the full path, unlike the helper in the writer tests; it gives an empty string on any
// failure, which the tests check before use.
QString MakeObject(const QString& path, bool folder, const QByteArray& descriptor)
{
    if (folder) {
        QDir().mkpath(path);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
    }
    return WriteDescriptorAttribute(path, descriptor).isEmpty() ? path : QString();
}

// Counts the "refresh the visible list" messages the dialog posts.
class RefreshCounter : public QObject
{
public:
    // Number of refresh messages received so far.
    int count = 0;
    bool event(QEvent* e) override
    {
        // The message arrives as a custom event type; it is consumed and counted here, and any
        // other event goes on to QObject.
        if (int(e->type()) == ui::kMsgRefreshVisibleList) {
            ++count;
            return true;
        }
        return QObject::event(e);
    }
};

// Reads the texts the model keeps per row through Row(), one string per row in row order.
QStringList Column(const RestoreListModel* model, int column)
{
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts.append(model->Row(r).texts[column]);
    return texts;
}

bool RunRestore(CRestoreDlg* dialog)
{
    // The spy is attached before the click, so a finish signalled during the click is not missed;
    // wait() runs the event loop until the signal or 20 seconds, letting the worker's reports
    // reach the dialog, and gives false on timeout.
    QSignalSpy finished(dialog, &CRestoreDlg::restoreFinished);
    dialog->RestoreButton()->click();
    return finished.wait(20000);
}

} // namespace

class RestoreDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backupModeRestoresEveryRow();
    void unreadableFiles_data();
    void unreadableFiles();
    void defaultsModeWritesOnlyCheckedRows();
    void copyAndView();
    void closingIsRefusedWhileRestoring();
    void layout();
};

void RestoreDlgTest::initTestCase()
{
    // The name is set first because the group lookup asks for that same user; the Access column is
    // worked out against both.
    SetCurrentUserName(QueryCurrentUserName());
    SetCurrentUserGroups(QueryCurrentUserGroups(CurrentUserName()));
}

void RestoreDlgTest::backupModeRestoresEveryRow()
{
    REQUIRE_NTFS();
    const QString folder = testsupport::freshFolder(QStringLiteral("dlg_backup"));
    const QString file = MakeObject(folder + QStringLiteral("/notes.txt"), false, kSaved);
    const QString sub = MakeObject(folder + QStringLiteral("/sub"), true, kSaved);
    const QString gone = MakeObject(folder + QStringLiteral("/gone.txt"), false, kSaved);
    QVERIFY(!file.isEmpty() && !sub.isEmpty() && !gone.isEmpty());
    const QString backup = folder + QStringLiteral("/all.SBAK");
    QVERIFY(WriteBackupFile(backup, {file, sub, gone}, QStringLiteral("2026-12-15 08:00:00")).ok);
    // gone.txt is in the backup but deleted before the dialog opens, so its row must end as not
    // found.
    QVERIFY(QFile::remove(gone));
    // Both remaining objects are changed after the backup, so restoring them is visible.
    QVERIFY(WriteDescriptorAttribute(file, kChanged).isEmpty());
    QVERIFY(WriteDescriptorAttribute(sub, kChanged).isEmpty());

    RefreshCounter refresh;
    QWidget owner;
    // QPointer lets the end of the test see the dialog delete itself on close.
    QPointer<CRestoreDlg> dialog = new CRestoreDlg(backup, RestoreMode::Backup, &owner);
    // Refresh messages go to the counter instead of a real list.
    dialog->SetRefreshTarget(&refresh);
    dialog->show();
    const RestoreListModel* model = dialog->Model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(dialog->Description(), backup);
    QCOMPARE(dialog->TimeText(), QStringLiteral("2026-12-15 08:00:00"));
    QCOMPARE(Column(model, kRestoreColName),
             (QStringList{QStringLiteral("notes.txt"), QStringLiteral("sub"),
                          QStringLiteral("gone.txt")}));
    QCOMPARE(Column(model, kRestoreColPath), (QStringList{file, sub, gone}));
    QCOMPARE(Column(model, kRestoreColOwner), QStringList(3, QStringLiteral("SYSTEM")));
    // Users may read: the current user (root) is one of them.
    QCOMPARE(Column(model, kRestoreColAccess).first(), QStringLiteral("Read Only"));
    QCOMPARE(model->Row(1).kind, int(kRestoreKindFolder));
    // In backup mode the third column's header reads Status.
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Status"));
    // In backup mode the Status or file-system column sits fifth on screen; the defaults test
    // expects it third.
    QCOMPARE(dialog->List()->header()->visualIndex(kRestoreColStatusOrFs), 4);
    // Backup rows have no check boxes, since every row is restored.
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable));
    QVERIFY(dialog->OpenButton()->isVisible());
    QVERIFY(!dialog->CloseButton()->isVisible());

    QVERIFY(RunRestore(dialog));
    // A status is written into each row after the run: the deleted object gets "File not found"
    // and the others succeed.
    QCOMPARE(Column(model, kRestoreColStatusOrFs),
             (QStringList{QStringLiteral("Succeed"), QStringLiteral("Succeed"),
                          QStringLiteral("File not found")}));
    const SecurityDescriptor saved = *SecurityDescriptor::fromBytes(kSaved);
    for (const QString& path : {file, sub}) {
        QCOMPARE(StoredDescriptor(path).dacl(), saved.dacl());
        // The owner comes back as LocalSystem from the saved owner name.
        QCOMPARE(StoredDescriptor(path).owner()->toString(), Sid::localSystem().toString());
    }
    // After the run the list is shown again, the bar is hidden and both buttons are enabled again.
    QVERIFY(dialog->List()->isVisible());
    QVERIFY(!dialog->Bar()->isVisible());
    QVERIFY(dialog->RestoreButton()->isEnabled());
    QVERIFY(dialog->OpenButton()->isEnabled());
    // The refresh message is posted, so QTRY lets the event loop deliver it; exactly one arrives
    // for the whole run.
    QTRY_COMPARE(refresh.count, 1);
    // The bar ends at 3, one step per row, the missing object included.
    QCOMPARE(dialog->Bar()->GetPos(), 3.0f);

    dialog->close();
    QTRY_VERIFY(dialog.isNull()); // deletes itself
}

void RestoreDlgTest::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QStringList>("messages");
    const QStringList unknown{QStringLiteral("Unknown file format !")};
    // A valid empty header with its first byte replaced by 'q', so only the leading bytes are
    // wrong.
    QByteArray wrongMagic = BuildBackupHeader(QString(), 0);
    wrongMagic[0] = 'q';
    // A missing file shows no message and loads nothing.
    QTest::newRow("missing") << QByteArray() << false << QStringList();
    QTest::newRow("wrong magic") << wrongMagic << true << unknown;
    // Fifty bytes of filler are reported the same way as a wrong magic.
    QTest::newRow("too short") << QByteArray(50, 'x') << true << unknown;
    // A header claiming nine records over one real record loads that one record without any
    // message, so a short file is not treated as an unknown format.
    QTest::newRow("count beyond records")
        << BuildBackupHeader(QString(), 9) +
               BuildBackupRecord(QStringLiteral("/x"), QStringLiteral("Users"), QByteArray())
        << true << QStringList();
}

void RestoreDlgTest::unreadableFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QFETCH(QStringList, messages);
    // A temporary folder is enough here, because nothing is restored.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.SBAK"));
    if (exists) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QWidget owner;
    QStringList shown;
    auto* dialog = new CRestoreDlg(QString(), RestoreMode::Backup, &owner);
    // Messages are collected here instead of being shown in a box.
    dialog->SetMessageSink([&](const QString& text) { shown.append(text); });
    dialog->OpenBackup(path);
    QCOMPARE(shown, messages);
    // A row appears only when the file exists and no message was shown, which is the
    // count-beyond-records case with its single record.
    QCOMPARE(dialog->Model()->rowCount(), messages.isEmpty() && exists ? 1 : 0);
    // The description shows the path even when the file could not be read.
    QCOMPARE(dialog->Description(), path);
}

void RestoreDlgTest::defaultsModeWritesOnlyCheckedRows()
{
    REQUIRE_NTFS();
    const QString folder = testsupport::freshFolder(QStringLiteral("dlg_defaults"));
    const QString checkedRoot = MakeObject(folder + QStringLiteral("/root1"), true, kChanged);
    const QString unchecked = MakeObject(folder + QStringLiteral("/root2"), true, kChanged);
    // Given a vfat row with no descriptor below, so a checked row without a default must leave the
    // object alone.
    const QString noDescriptor = MakeObject(folder + QStringLiteral("/fat"), true, kChanged);
    const QString system = MakeObject(folder + QStringLiteral("/Windows"), true, kChanged);
    QVERIFY(!checkedRoot.isEmpty() && !unchecked.isEmpty() && !noDescriptor.isEmpty() &&
            !system.isEmpty());
    const DefaultDescriptorSet& defaults = DefaultDescriptors();
    // Builds one defaults row; every row names Users as owner, which the restore applies to each
    // object it writes.
    auto location = [](DefaultLocationKind kind, const QString& text, const QString& path,
                       const QString& fs, const QByteArray& descriptor) {
        DefaultLocationRow row;
        row.kind = kind;
        row.classText = text;
        row.path = path;
        row.fileSystem = fs;
        row.accessStateText = QStringLiteral("Allowed");
        row.owner = QStringLiteral("Users");
        row.descriptor = descriptor;
        return row;
    };
    // Rows 0, 2 and 3 are checked below: 0 and 3 carry defaults, 2 has none, and row 1 stays
    // unchecked.
    const QList<DefaultLocationRow> rows = {
        location(DefaultLocationKind::Root, QStringLiteral("Root directory(SYSTEM)"), checkedRoot,
                 QStringLiteral("NTFS"), defaults.windowsDriveRoot),
        location(DefaultLocationKind::Root, QStringLiteral("Root directory"), unchecked,
                 QStringLiteral("NTFS"), defaults.root),
        location(DefaultLocationKind::Root, QStringLiteral("Root directory"), noDescriptor,
                 QStringLiteral("vfat"), QByteArray()),
        location(DefaultLocationKind::SystemFolder, QStringLiteral("System Folder"), system,
                 QStringLiteral("NTFS"), defaults.systemFolder),
    };

    RefreshCounter refresh;
    QWidget owner;
    auto* dialog = new CRestoreDlg(QString(), RestoreMode::Defaults, &owner);
    dialog->SetRefreshTarget(&refresh);
    // The source is set before LoadList, since the list is built from what the source returns.
    dialog->SetDefaultsSource([&] { return rows; });
    dialog->LoadList();
    dialog->show();
    RestoreListModel* model = dialog->Model();
    QCOMPARE(dialog->Description(),
             QStringLiteral("Restore security settings to the default settings"));
    QVERIFY(dialog->TimeText().isEmpty());
    QVERIFY(!dialog->OpenButton()->isVisible());
    QCOMPARE(model->rowCount(), 4);
    // In defaults mode the third column shows the file system instead of Status.
    QCOMPARE(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("File system"));
    QCOMPARE(dialog->List()->header()->visualIndex(kRestoreColStatusOrFs), 2);
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsUserCheckable);
    // Rows start unchecked, so nothing is restored unless it is checked.
    QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    for (int row : {0, 2, 3})
        QVERIFY(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    // The file-system texts are taken before the run to show that the run does not replace them
    // with statuses.
    const QStringList fileSystems = Column(model, kRestoreColStatusOrFs);

    QVERIFY(RunRestore(dialog));
    QCOMPARE(Column(model, kRestoreColStatusOrFs), fileSystems);
    const SecurityDescriptor windowsRoot =
        *SecurityDescriptor::fromBytes(defaults.windowsDriveRoot);
    QCOMPARE(StoredDescriptor(checkedRoot).dacl(), windowsRoot.dacl());
    // The protected bit from the Windows drive root default must be set on the written descriptor.
    QCOMPARE(StoredDescriptor(checkedRoot).control() & SE_DACL_PROTECTED, int(SE_DACL_PROTECTED));
    // The row's owner name, Users, becomes the object's owner.
    QCOMPARE(StoredDescriptor(checkedRoot).owner()->toString(), Sid::users().toString());
    QCOMPARE(StoredDescriptor(system).dacl(),
             SecurityDescriptor::fromBytes(defaults.systemFolder)->dacl());
    // The unchecked row and the checked row without a descriptor both keep kChanged byte for byte.
    QCOMPARE(ReadDescriptorAttribute(unchecked), kChanged);
    QCOMPARE(ReadDescriptorAttribute(noDescriptor), kChanged);
    QTRY_COMPARE(refresh.count, 1);
}

void RestoreDlgTest::copyAndView()
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("c.SBAK"));
    // The first record gets the full DACL part of kSaved and the second only its first 20 bytes, a
    // length the viewer must still report.
    const QByteArray descriptor = SecurityDescriptor::fromBytes(kSaved)->daclPart().bytes();
    {
        QFile f(backup);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(BuildBackupHeader(QString(), 2) +
                BuildBackupRecord(QStringLiteral("/data/report.odt"), QStringLiteral("Ann"),
                                  descriptor) +
                BuildBackupRecord(QStringLiteral("/data/photos"), QStringLiteral("Bob"),
                                  descriptor.left(20)));
    }
    QWidget owner;
    QString indicator;
    QStringList viewed;
    auto* dialog = new CRestoreDlg(backup, RestoreMode::Backup, &owner);
    // Records the text the dialog would show after a copy.
    dialog->SetClipboardIndicator([&](const QString& text) { indicator = text; });
    // The viewer is replaced by a recorder of path, descriptor size and kind.
    dialog->SetDescriptorViewer(
        [&](QWidget*, const QString& path, const QByteArray& bytes, bool isFolder) {
            viewed.append(QStringLiteral("%1 %2 %3")
                              .arg(path, QString::number(bytes.size()),
                                   isFolder ? QStringLiteral("folder") : QStringLiteral("file")));
        });
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // The security clipboard is a global object, so it is emptied both before and after this test.
    TheSecurityClipboard().clear();

    // With both rows selected, Ctrl+C copies nothing and shows no indicator, so copying needs a
    // single selected row.
    dialog->List()->selectAll();
    QTest::keyClick(dialog->List(), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!TheSecurityClipboard().hasDescriptor());
    QVERIFY(indicator.isEmpty());

    dialog->List()->clearSelection();
    dialog->List()->selectionModel()->select(
        dialog->Model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(dialog->List(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(TheSecurityClipboard().descriptor, descriptor);
    QCOMPARE(TheSecurityClipboard().ownerName, QStringLiteral("Ann"));
    // The indicator is the row's path followed by " (Backup)".
    QCOMPARE(indicator, QStringLiteral("/data/report.odt (Backup)"));

    // Views the first row, which is still selected from the copy.
    dialog->ViewSelectedRow();
    const QRect second = dialog->List()->visualRect(dialog->Model()->index(1, 1));
    // The click selects the second row and the double-click opens it in the viewer with its 20
    // bytes.
    QTest::mouseClick(dialog->List()->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(dialog->List()->viewport(), Qt::LeftButton, {}, second.center());
    // Both rows are reported as files.
    QCOMPARE(viewed, (QStringList{QStringLiteral("/data/report.odt %1 file").arg(descriptor.size()),
                                  QStringLiteral("/data/photos 20 file")}));
    TheSecurityClipboard().clear();
}

void RestoreDlgTest::closingIsRefusedWhileRestoring()
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("c.SBAK"));
    {
        QFile f(backup);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One record whose path does not exist, with an empty owner and descriptor, is enough to
        // start a run that ends quickly.
        f.write(BuildBackupHeader(QString(), 1) +
                BuildBackupRecord(dir.filePath(QStringLiteral("none")), QString(), QByteArray()));
    }
    QWidget owner;
    QPointer<CRestoreDlg> dialog = new CRestoreDlg(backup, RestoreMode::Backup, &owner);
    dialog->show();
    QSignalSpy finished(dialog.data(), &CRestoreDlg::restoreFinished);
    // StartRestore puts the dialog into the restoring state before returning, so the checks below
    // run while the worker is still busy.
    dialog->StartRestore();
    QVERIFY(dialog->IsRestoring());
    QVERIFY(!dialog->RestoreButton()->isEnabled());
    QVERIFY(!dialog->OpenButton()->isEnabled());
    QVERIFY(!dialog->List()->isVisible());
    QVERIFY(dialog->Bar()->isVisible());
    // While restoring, close() returns false and Escape leaves the dialog visible.
    QVERIFY(!dialog->close());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    QVERIFY(finished.wait(10000));
    // The missing path is reported in the row's Status column once the run ends.
    QCOMPARE(dialog->Model()->Row(0).texts[kRestoreColStatusOrFs],
             QStringLiteral("File not found"));
    // Once the run has finished, close succeeds and the dialog deletes itself.
    QVERIFY(dialog->close());
    QTRY_VERIFY(dialog.isNull());
}

void RestoreDlgTest::layout()
{
    QWidget owner;
    auto* dialog = new CRestoreDlg(QString(), RestoreMode::Backup, &owner);
    // The dialog cannot shrink below 700 by 500.
    QCOMPARE(dialog->minimumSize(), QSize(700, 500));
    dialog->resize(800, 600);
    dialog->show();
    // At 800 by 600 the list spans inclusively from (15,100) to (784,544), leaving the bottom
    // strip for the buttons.
    QCOMPARE(dialog->List()->geometry(), QRect(QPoint(15, 100), QPoint(784, 544)));
    QCOMPARE(dialog->RestoreButton()->geometry(), QRect(695, 560, 90, 25));
    QCOMPARE(dialog->OpenButton()->geometry(), QRect(15, 560, 125, 25));
    // The bar has the list's horizontal span, 15 to 785, and lies inside the list area, which is
    // hidden during a run.
    QCOMPARE(dialog->Bar()->geometry(), QRect(15, 322, 770, 25));
    // The widths of the list; a caption wider than its column takes the room from the path.
    const QHeaderView* header = dialog->List()->header();
    int total = 0;
    for (int c = 0; c < kRestoreColumnCount; ++c) {
        total += header->sectionSize(c);
        // No column is narrower than its size hint.
        QVERIFY(header->sectionSize(c) >= header->sectionSizeHint(c));
    }
    // The five widths always add up to 950, however that total is split among the columns.
    QCOMPARE(total, 160 + 360 + 100 + 160 + 170);
    // The path's nominal 360 is the most it can keep.
    QVERIFY(header->sectionSize(kRestoreColPath) <= 360);
    dialog->close();
}

QTEST_MAIN(RestoreDlgTest)
#include "restore_dlg_test.moc"
