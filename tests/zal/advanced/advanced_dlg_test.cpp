// The advanced dialog on a real NTFS volume: rows read and merged, the bytes written after OK or
// Apply, inheritance switched off three ways, the entry clipboard, export and import, the popups
// of the read-only view and a write that fails.
#include "tests/support/ntfs_volume.h"
#include "tests/support/require_ntfs_qtest.h"
#include "tests/zal/security/raw_descriptor.h"
#include "zal/advanced/ace_clipboard.h"
#include "zal/advanced/ace_tree_ctrl.h"
#include "zal/advanced/advanced_dlg.h"
#include "zal/bulk/remove_inherit_tip_dlg.h"
#include "zal/platform/security_descriptor.h"
#include "zal/platform/security_services.h"
#include "zal/platform/write_faults.h"
#include "zal/res/menu_158.h"
#include "zal/res/string_table.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/show_popup_menu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zal;

namespace {

// kRead and kFull are the two access masks every "read" and "full" row here uses. kProtected marks
// a DACL as protected from inheritance and auto-inherited, the control most objects in these tests
// are built with.
constexpr quint32 kRead = 0x1200A9;
constexpr quint32 kFull = 0x1F01FF;
constexpr quint16 kProtected = SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED;

// Serialises one descriptor with the given owner, the Administrators group, the entries in the
// order given and the control word. The tests compare the stored attribute with this output byte
// for byte, so the dialog must write the same bytes, in the same entry order.
QByteArray Descriptor(const QList<Ace>& entries, quint16 control = kProtected,
                      const Sid& owner = Sid::administrators())
{
    SecurityDescriptor sd;
    sd.setOwner(owner);
    sd.setGroup(Sid::administrators());
    sd.setDacl(Acl(entries));
    sd.setControl(control);
    return sd.bytes();
}

// A folder (or file) "obj" in a fresh folder of the volume, holding the given descriptor.
QString MakeObject(const QString& caseName, const QByteArray& descriptor, bool folder = true)
{
    // Each case name gets its own parent folder, so data rows never share an object.
    const QString parent = testsupport::freshFolder(caseName);
    const QString path = parent + QStringLiteral("/obj");
    if (folder) {
        // The object is a folder by default, or an empty file when folder is false.
        QDir().mkpath(path);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
    }
    // The descriptor goes straight into the stored attribute without the dialog, so the dialog
    // starts from exactly these bytes. An empty error string means success.
    const QString error = testsecurity::WriteDescriptorAttribute(path, descriptor);
    // On failure the warning is logged and an empty path returned, which QVERIFY(!path.isEmpty())
    // in the callers turns into a failed check.
    if (!error.isEmpty()) {
        qWarning() << error;
        return {};
    }
    return path;
}

// Raw attribute bytes as they lie on the volume, the value every write check compares.
QByteArray Stored(const QString& path)
{
    return testsecurity::ReadDescriptorAttribute(path);
}

// Comparing hex strings makes a failing QCOMPARE print both descriptors in readable form.
QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// A dialog whose questions and messages are answered by the test.
struct Dialog
{
    // Held by unique_ptr so that a test can end one dialog's life inside a scope, as the copy test
    // does before it opens a second dialog.
    std::unique_ptr<CAdvancedDlg> dlg;
    // Every text the dialog would show in a message box lands here. Tests count and inspect errors
    // instead of being blocked by a modal box.
    QStringList messages;
    QString fileName; // what the file dialogs answer
    // Counts the file-name questions, so a test can show that an export was refused before any
    // name was asked for.
    int asked = 0;

    // When stored bytes are given, the dialog shows them instead of the path's own descriptor, as
    // the read-only and empty-text tests below rely on.
    explicit Dialog(const QString& path, std::optional<QByteArray> stored = std::nullopt,
                    bool folder = true)
        : dlg(std::make_unique<CAdvancedDlg>(path, std::move(stored), folder))
    {
        // Both hooks stand in for modal boxes and file dialogs, which would otherwise wait for a
        // user.
        dlg->SetMessageSink([this](QMessageBox::Icon, const QString& text) { messages << text; });
        dlg->SetFileNameAsker([this](bool) {
            ++asked;
            return fileName;
        });
    }
    CACETreeCtrl* list() const { return dlg->List(); }

    // Presses OK or Apply and waits for the write to end.
    bool Apply(bool ok = false)
    {
        // The spy must exist before the click, so that an applyFinished emitted during the click
        // is not missed.
        QSignalSpy done(dlg.get(), &CAdvancedDlg::applyFinished);
        (ok ? dlg->OkButton() : dlg->ApplyButton())->click();
        // A write that never finishes makes Apply return false after ten seconds instead of
        // hanging the run.
        if (!done.wait(10000))
            return false;
        // The first argument of the first emission is the success flag of the write.
        return done.first().first().toBool();
    }
};

// Holds the next descriptor write until released, so that a test can act while it waits.
class HeldWrite : public DescriptorWriteHook
{
public:
    // The hook is installed for exactly this object's lifetime; the destructor removes it so that
    // later writes pass unhindered.
    HeldWrite() { setDescriptorWriteHook(this); }
    ~HeldWrite() override { setDescriptorWriteHook(nullptr); }
    // Signals that a write has arrived, then blocks until the test releases it, and returns 0 so
    // the write goes ahead. This can only work if the write runs off the test's thread, since the
    // test waits on entered while the write sits here.
    int beforeWrite(const QString&, QByteArrayView) override
    {
        entered.release();
        released.acquire();
        return 0;
    }
    void afterWrite(const QString&, int) override {}
    // entered counts the writes that reached the hook; released holds the permits that let them go
    // on.
    QSemaphore entered;
    QSemaphore released;
};

void SelectAllRows(CACETreeCtrl* list)
{
    list->selectAll();
}

} // namespace

class AdvancedDlgTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The volume is set up once for the whole case. The shared entry clipboard is emptied so
        // that the copy test's count of two entries comes only from its own copy.
        testsupport::sharedNtfsVolume();
        AceClipboard::instance().clear();
    }

    // Rows merged on reading; after OK exactly the merged entries are stored.
    void mergedRowsWrittenAfterOk_data()
    {
        // given is what is stored before the dialog opens, rows is how many rows it shows after
        // merging, and written is what OK must store.
        QTest::addColumn<QList<Ace>>("given");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<Ace>>("written");
        const Sid users = Sid::users();
        // One trustee with one mask under scopes 0x00 and 0x0B becomes one row, stored as a single
        // 0x03 entry.
        QTest::newRow("folder only + subfolders and files only")
            << QList<Ace>{Ace::allow(users, kRead, 0x00), Ace::allow(users, kRead, 0x0B)} << 1
            << QList<Ace>{Ace::allow(users, kRead, 0x03)};
        // Three entries with the same mask and scopes that together cover 0x03 merge the same way.
        QTest::newRow("three scopes, equal masks")
            << QList<Ace>{Ace::allow(users, kRead, 0x00), Ace::allow(users, kRead, 0x09),
                          Ace::allow(users, kRead, 0x0A)}
            << 1 << QList<Ace>{Ace::allow(users, kRead, 0x03)};
        // Two rows stay two entries; entries of one class are stored in reverse.
        QTest::newRow("full here, read below")
            << QList<Ace>{Ace::allow(users, kFull, 0x00), Ace::allow(users, kRead, 0x0A)} << 2
            << QList<Ace>{Ace::allow(users, kRead, 0x0A), Ace::allow(users, kFull, 0x00)};
        // The GENERIC_ALL entry must map to the same mask as kFull, so that SYSTEM ends up as one
        // row and one 0x03 entry.
        QTest::newRow("SYSTEM mapped + GENERIC_ALL")
            << QList<Ace>{Ace::allow(Sid::localSystem(), kFull, 0x00),
                          Ace::allow(Sid::localSystem(), GENERIC_ALL, 0x0B)}
            << 1 << QList<Ace>{Ace::allow(Sid::localSystem(), kFull, 0x03)};
        // Generic rights are stored as Windows stores them: mapped here, kept for the children.
        QTest::newRow("generic read passed on")
            << QList<Ace>{Ace::allow(users, GENERIC_READ, 0x03)} << 1
            << QList<Ace>{Ace::allow(users, 0x120089, 0x00),
                          Ace::allow(users, GENERIC_READ | 0x120089, 0x0B)};
        // Rows come in with the allow first, but the deny entry is written ahead of the allow.
        QTest::newRow("deny stays before allow")
            << QList<Ace>{Ace::allow(users, kRead, 0x03), Ace::deny(Sid::guests(), kFull, 0x03)}
            << 2
            << QList<Ace>{Ace::deny(Sid::guests(), kFull, 0x03), Ace::allow(users, kRead, 0x03)};
    }
    void mergedRowsWrittenAfterOk()
    {
        // The case is skipped where no NTFS volume is at hand.
        REQUIRE_NTFS();
        QFETCH(QList<Ace>, given);
        QFETCH(int, rows);
        QFETCH(QList<Ace>, written);
        // Spaces in the data tag become underscores, so each row gets a folder name of its own.
        const QString path =
            MakeObject(QStringLiteral("merge-%1").arg(QTest::currentDataTag()).replace(' ', '_'),
                       Descriptor(given));
        QVERIFY(!path.isEmpty());
        Dialog d(path);
        QCOMPARE(d.list()->rowCount(), rows);
        // A protected DACL leaves the inherit box unchecked, and with nothing changed OK starts
        // out disabled.
        QVERIFY(!d.dlg->InheritBox()->isChecked());
        QVERIFY(!d.dlg->OkButton()->isEnabled());

        // A change that changes nothing in the end: the rows are written as they stand.
        d.dlg->ReplaceChildrenBox()->click();
        // The second click puts the box back, but the dialog stays changed. That enables OK and
        // forces the merged rows to be written.
        d.dlg->ReplaceChildrenBox()->click();
        QVERIFY(d.dlg->OkButton()->isEnabled());
        // true presses OK rather than Apply.
        QVERIFY(d.Apply(true));
        QCOMPARE(Hex(Stored(path)), Hex(Descriptor(written)));
        // A successful OK closes the dialog as accepted.
        QCOMPARE(d.dlg->result(), int(QDialog::Accepted));
    }

    void everyoneAddedTwiceWrittenOnce()
    {
        REQUIRE_NTFS();
        // The object starts with an empty DACL, so the list shows no rows and the "no one has
        // access" text.
        const QString path = MakeObject(QStringLiteral("twice"), Descriptor({}));
        Dialog d(path);
        QCOMPARE(d.list()->rowCount(), 0);
        QCOMPARE(d.list()->EmptyText(), LoadResString(StringId::NoOneHasAccess));
        // Adding the same trustee twice gives two separate entries in the list before anything is
        // written.
        d.dlg->OnCommand(res::kCmdTrusteeEveryone);
        d.dlg->OnCommand(res::kCmdTrusteeEveryone);
        // Each new entry is expanded at the top and selected.
        QCOMPARE(d.list()->rowCount(), 2 * 15);
        // Only the newest entry, now at the top, is selected.
        QCOMPARE(d.list()->SelectedRowList(), QList<int>{0});
        // The write merges the two duplicates into one stored entry. Afterwards the list shows
        // that one row, collapsed, and Apply is disabled again.
        QVERIFY(d.Apply());
        QCOMPARE(Hex(Stored(path)), Hex(Descriptor({Ace::allow(Sid::everyone(), kFull, 0x03)})));
        QCOMPARE(d.list()->rowCount(), 1);
        QVERIFY(!d.dlg->ApplyButton()->isEnabled());
    }

    void ownerFromChangeOwnerThenAnEntry()
    {
        REQUIRE_NTFS();
        const QString path = MakeObject(QStringLiteral("owner"), Descriptor({}));
        Dialog d(path);
        // The owner text comes from the stored owner SID.
        QCOMPARE(d.dlg->OwnerText(), QStringLiteral("Administrators"));
        // The single shot fires inside the event loop of the owner popup that the click below
        // opens. It picks Everyone and confirms it with Return.
        QTimer::singleShot(0, [] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(popup);
            QAction* action = ui::CPNGMenu::FindCommand(popup, res::kCmdTrusteeEveryone);
            QVERIFY(action);
            popup->setActiveAction(action);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        d.dlg->ChangeOwnerButton()->click();
        // Delivers the events the menu choice left queued for the dialog, before the owner text is
        // read.
        QCoreApplication::sendPostedEvents(d.dlg.get());
        QCOMPARE(d.dlg->OwnerText(), QStringLiteral("Everyone"));
        QCOMPARE(d.list()->rowCount(), 0);
        QCOMPARE(d.dlg->PopupMode(), 1);
        // The new SYSTEM entry shows up as row 0.
        d.dlg->OnCommand(res::kCmdTrusteeSystem);
        QCOMPARE(d.list()->CellText(0, CACETreeCtrl::kColName), QStringLiteral("SYSTEM"));
        // The new owner is written together with the entry, and the control stays protected.
        QVERIFY(d.Apply());
        QCOMPARE(Hex(Stored(path)), Hex(Descriptor({Ace::allow(Sid::localSystem(), kFull, 0x03)},
                                                   kProtected, Sid::everyone())));
    }

    // A folder inheriting from its parent; the box is switched off three ways, or left on.
    void inheritance_data()
    {
        // choice is what the tip question answers when the box is clicked; 0 means the box is
        // never clicked.
        QTest::addColumn<int>("choice"); // 0: the box stays on
        QTest::addColumn<bool>("boxAfter");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QByteArray>("written");
        const Ace everyone = Ace::allow(Sid::everyone(), kFull, 0x03);
        const Ace users = Ace::allow(Sid::users(), kRead, 0x03);
        const Ace inheritedUsers = Ace::allow(Sid::users(), kRead, 0x13);
        // Convert keeps both rows, with the inherited Users entry turned into an explicit one and
        // the DACL protected.
        QTest::newRow("convert") << int(bulk::CRemoveInheritTipDlg::kConvert) << false << 2
                                 << Descriptor({users, everyone});
        // Remove drops the inherited entry and leaves Everyone alone, with the DACL protected.
        QTest::newRow("remove") << int(bulk::CRemoveInheritTipDlg::kRemove) << false << 1
                                << Descriptor({everyone});
        // Do-not-modify leaves the box on and nothing to write, which the empty written value
        // signals.
        QTest::newRow("keep") << int(bulk::CRemoveInheritTipDlg::kDoNotModify) << true << 2
                              << QByteArray();
        // With the box left on, the control keeps only the auto-inherited flag and the Users entry
        // is still stored with its inherited flag (0x13).
        QTest::newRow("box on") << 0 << true << 2
                                << Descriptor({everyone, inheritedUsers}, SE_DACL_AUTO_INHERITED);
    }
    void inheritance()
    {
        REQUIRE_NTFS();
        QFETCH(int, choice);
        QFETCH(bool, boxAfter);
        QFETCH(int, rowsAfter);
        QFETCH(QByteArray, written);
        const QString parent = testsupport::freshFolder(
            QStringLiteral("inherit-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        // The parent holds an inheritable Users entry, so the child's inherited row has a real
        // source whose path the list can show.
        QVERIFY(
            testsecurity::WriteDescriptorAttribute(
                parent, Descriptor({Ace::allow(Sid::users(), kRead, 0x03)}, SE_DACL_AUTO_INHERITED))
                .isEmpty());
        const QString path = parent + QStringLiteral("/obj");
        QVERIFY(QDir().mkpath(path));
        // The child has its own Everyone entry and the inherited copy of Users, which is 0x03 plus
        // the inherited bit.
        const QByteArray before = Descriptor(
            {Ace::allow(Sid::everyone(), kFull, 0x03), Ace::allow(Sid::users(), kRead, 0x13)},
            SE_DACL_AUTO_INHERITED);
        QVERIFY(testsecurity::WriteDescriptorAttribute(path, before).isEmpty());

        Dialog d(path);
        QCOMPARE(d.list()->rowCount(), 2);
        QVERIFY(d.dlg->InheritBox()->isChecked());
        // The inherited-from column shows the parent's path with a trailing slash.
        QCOMPARE(d.list()->CellText(1, CACETreeCtrl::kColInherited), parent + QLatin1Char('/'));

        int asked = 0;
        // Stands in for the tip dialog. The counter shows that one click asks exactly once.
        d.dlg->SetInheritChoiceAsker([&] {
            ++asked;
            return choice;
        });
        if (choice != 0) {
            d.dlg->InheritBox()->click();
            QCOMPARE(asked, 1);
        } else {
            d.dlg->OnCommand(res::kCmdTrusteeEveryone); // something to apply
            // Removes the row just added, which is still selected. The rows match the stored ones
            // again, but there is now something to apply.
            d.dlg->OnCommand(res::kCmdRemoveAces);
        }
        QCOMPARE(d.dlg->InheritBox()->isChecked(), boxAfter);
        QCOMPARE(d.list()->rowCount(), rowsAfter);
        // After a convert no row may still carry an inherited source or inherited flags.
        for (int row = 0; row < d.list()->rowCount(); ++row) {
            if (choice == bulk::CRemoveInheritTipDlg::kConvert) {
                QCOMPARE(d.list()->CellText(row, CACETreeCtrl::kColInherited), QString());
                QCOMPARE(d.list()->EntryAt(row)->inherited, 0u);
            }
        }
        // Nothing to write: Apply stays disabled and the stored bytes are untouched.
        if (written.isEmpty()) {
            QVERIFY(!d.dlg->ApplyButton()->isEnabled());
            QCOMPARE(Hex(Stored(path)), Hex(before));
            return;
        }
        QVERIFY(d.Apply());
        QCOMPARE(Hex(Stored(path)), Hex(written));
    }

    void everyEntryRemovedLeavesAnEmptyDacl_data()
    {
        QTest::addColumn<bool>("byCommand"); // "Creating an empty DACL" or select all + remove
        QTest::newRow("remove selected") << false;
        QTest::newRow("empty DACL command") << true;
    }
    void everyEntryRemovedLeavesAnEmptyDacl()
    {
        REQUIRE_NTFS();
        QFETCH(bool, byCommand);
        // Two entries, so both ways of removal have more than one entry to clear.
        const QString path = MakeObject(QStringLiteral("empty-%1").arg(byCommand),
                                        Descriptor({Ace::allow(Sid::everyone(), kFull, 0x03),
                                                    Ace::deny(Sid::guests(), 0x10000, 0x00)}));
        Dialog d(path);
        QCOMPARE(d.list()->rowCount(), 2);
        if (byCommand) {
            d.dlg->OnCommand(res::kCmdEmptyDaclAdvanced);
        } else {
            // Expanding the first entry first puts its detail rows into the select-all as well.
            d.list()->ToggleExpand(0);
            SelectAllRows(d.list());
            QTest::keyClick(d.list(), Qt::Key_Delete);
        }
        QCOMPARE(d.list()->rowCount(), 0);
        QVERIFY(d.Apply());
        // The result must be a present DACL with no entries, not a null DACL; the two mean
        // opposite things.
        const auto sd = SecurityDescriptor::fromBytes(Stored(path));
        QVERIFY(sd);
        QCOMPARE(sd->daclState(), DaclState::Present);
        QCOMPARE(sd->dacl().count(), 0);
        QCOMPARE(d.list()->rowCount(), 0);
        QCOMPARE(d.list()->EmptyText(), LoadResString(StringId::NoOneHasAccess));
    }

    void emptyListTexts_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("text");
        // A descriptor with owner and group but a null DACL, which is shown with a text of its
        // own.
        SecurityDescriptor null;
        null.setOwner(Sid::administrators());
        null.setGroup(Sid::administrators());
        null.setNullDacl();
        QTest::newRow("null DACL") << null.bytes() << int(StringId::NoPermissionsAssigned);
        QTest::newRow("empty DACL") << Descriptor({}) << int(StringId::NoOneHasAccess);
        // Bytes that do not parse as a descriptor get the text saying there is no permission to
        // view.
        QTest::newRow("unreadable")
            << QByteArray("\x02garbage", 8) << int(StringId::NoPermissionToView);
    }
    // No NTFS volume is needed: the dialog shows the given bytes and never reads the path.
    void emptyListTexts()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, text);
        Dialog d(QStringLiteral("/backed/up/folder"), stored);
        QCOMPARE(d.list()->rowCount(), 0);
        QCOMPARE(d.list()->EmptyText(), LoadResString(text));
    }

    void exportImportRoundTrip()
    {
        REQUIRE_NTFS();
        const QList<Ace> entries{Ace::allow(Sid::everyone(), kFull, 0x03),
                                 Ace::allow(Sid::users(), kRead, 0x03)};
        const QString path = MakeObject(QStringLiteral("export"), Descriptor(entries));
        QTemporaryDir dir;
        Dialog d(path);
        // Both export and import get this name from the file-name asker.
        d.fileName = dir.filePath(QStringLiteral("obj.sd"));

        // Unsaved changes refuse the export.
        d.dlg->OnCommand(res::kCmdTrusteeSystem);
        // With an unsaved row, export is refused with one message before any file name is asked
        // for.
        d.dlg->OnCommand(res::kCmdExportDescriptor);
        QCOMPARE(d.messages, QStringList{LoadResString(StringId::PleaseSaveChanges)});
        QCOMPARE(d.asked, 0);
        QVERIFY(!QFile::exists(d.fileName));
        d.dlg->OnCommand(res::kCmdRemoveAces); // the new row is selected
        // Apply writes the unchanged rows and clears the pending change, so that export is
        // allowed.
        QVERIFY(d.Apply());

        // A live object's export writes its DACL-only descriptor, the same bytes getFileDacl
        // returns.
        d.dlg->OnCommand(res::kCmdExportDescriptor);
        QFile file(d.fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray exported = file.readAll();
        QByteArray daclOnly;
        QCOMPARE(securityServices().getFileDacl(path, &daclOnly), ERROR_SUCCESS);
        QCOMPARE(Hex(exported), Hex(daclOnly));
        // These are the four offsets after the header. Owner, group and SACL are zero, and the
        // DACL starts at 20, right behind the 20-byte header, so the file holds the DACL alone.
        QCOMPARE(exported.mid(4, 16), QByteArray("\0\0\0\0\0\0\0\0\0\0\0\0\x14\0\0\0", 16));

        // Imported rows stand in front of the others until Apply merges them.
        const QByteArray storedBefore = Stored(path);
        // Importing the same file adds its two entries in front of the two existing rows, which
        // makes four. Nothing reaches the volume until Apply.
        d.dlg->OnCommand(res::kCmdImportDescriptor);
        QCOMPARE(d.list()->rowCount(), 4);
        QVERIFY(d.dlg->ApplyButton()->isEnabled());
        QCOMPARE(Hex(Stored(path)), Hex(storedBefore));
        QVERIFY(d.Apply());
        // Apply merges the imported duplicates away, leaving two rows and two stored entries.
        QCOMPARE(d.list()->rowCount(), 2);
        const auto sd = SecurityDescriptor::fromBytes(Stored(path));
        QVERIFY(sd);
        QCOMPARE(sd->dacl().count(), 2);
    }

    void badFilesRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        // 300 bytes from the fixed seed 42, so the random case is the same on every run.
        QByteArray random(300, '\0');
        QRandomGenerator generator(42);
        for (char& c : random)
            c = char(generator.bounded(256));
        QTest::newRow("empty") << QByteArray();
        // A valid descriptor cut to its first 40 bytes.
        QTest::newRow("truncated")
            << Descriptor({Ace::allow(Sid::everyone(), kFull, 0x03)}).left(40);
        QTest::newRow("random") << random;
    }
    void badFilesRefused()
    {
        REQUIRE_NTFS();
        QFETCH(QByteArray, content);
        const QString path = MakeObject(QStringLiteral("badfile"),
                                        Descriptor({Ace::allow(Sid::everyone(), kFull, 0x03)}));
        QTemporaryDir dir;
        Dialog d(path);
        d.fileName = dir.filePath(QStringLiteral("bad.sd"));
        QFile file(d.fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // A bad file gives one message naming the file, leaves the single row as it was and keeps
        // Apply disabled.
        d.dlg->OnCommand(res::kCmdImportDescriptor);
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages.first().contains(d.fileName));
        QVERIFY(d.messages.first().contains(QStringLiteral("is not a security descriptor")));
        QCOMPARE(d.list()->rowCount(), 1);
        QVERIFY(!d.dlg->ApplyButton()->isEnabled());
    }

    void readOnlyViewExportsTheStoredBytes()
    {
        // A stored descriptor with owner, group and a DACL, as a backup keeps it.
        const QByteArray stored =
            Descriptor({Ace::allow(Sid::users(), kRead, 0x13), Ace::deny(Sid::guests(), kFull)});
        QTemporaryDir dir;
        // folder is false, so this is a read-only view of a file's stored bytes; no NTFS is
        // needed.
        Dialog d(QStringLiteral("/backed/up/file.txt"), stored, false);
        d.fileName = dir.filePath(QStringLiteral("view.sd"));
        QVERIFY(d.dlg->IsReadOnly());
        QVERIFY(d.dlg->IsFile());
        QVERIFY(d.dlg->OkButton()->isHidden());
        QVERIFY(d.dlg->ChangeOwnerButton()->isHidden());
        // Six columns, the same count a live file shows in entryPopupOfAFile.
        QCOMPARE(d.list()->columnCount(), 6);
        QCOMPARE(d.list()->rowCount(), 2);
        // A backup has no parent path, so the inherited row shows the generic parent-object text.
        QCOMPARE(d.list()->CellText(0, CACETreeCtrl::kColInherited),
                 LoadResString(StringId::ParentObject));
        // The read-only view exports the stored bytes as they are, owner and group included,
        // unlike the DACL-only export of a live object.
        d.dlg->OnCommand(res::kCmdExportDescriptor);
        QFile file(d.fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(Hex(file.readAll()), Hex(stored));

        // Marks can't change; the entry popup keeps three commands.
        d.list()->ToggleExpand(1);
        // Row 3 is a detail row of the expanded entry at row 1. In the read-only view its mark
        // refuses to change.
        QVERIFY(!d.list()->ToggleMark(3, CACETreeCtrl::kColAllow));
        d.list()->selectRow(1);
        ui::CPNGMenu menu;
        QVERIFY(menu.LoadMenu(res::kMenuResourceMain));
        // The popup is built from the main menu resource, then InitPopup removes or greys items to
        // suit the dialog's state.
        QMenu* popup = ui::PreparePopup(menu, res::kPopupAdvanced);
        d.dlg->InitPopup(menu, popup, res::kPopupAdvanced);
        QList<int> commands;
        // Separators are left out, so only the command order is compared.
        for (QAction* action : popup->actions()) {
            if (!action->isSeparator())
                commands << ui::CPNGMenu::CommandOf(action);
        }
        QCOMPARE(commands, (QList<int>{res::kCmdExpandCollapse, res::kCmdCopyAces,
                                       res::kCmdExportDescriptor}));
    }

    void entryPopupOfAFile()
    {
        REQUIRE_NTFS();
        const QString path = MakeObject(QStringLiteral("file"),
                                        Descriptor({Ace::allow(Sid::everyone(), kFull)}), false);
        Dialog d(path);
        QVERIFY(d.dlg->IsFile());
        // A file has no children to replace, so the box is hidden.
        QVERIFY(d.dlg->ReplaceChildrenBox()->isHidden());
        QCOMPARE(d.list()->columnCount(), 6);
        d.list()->selectRow(0);
        ui::CPNGMenu menu;
        QVERIFY(menu.LoadMenu(res::kMenuResourceMain));
        QMenu* popup = ui::PreparePopup(menu, res::kPopupAdvanced);
        d.dlg->InitPopup(menu, popup, res::kPopupAdvanced);
        // "Apply To" has no command id and is found by its position. It is greyed for a file.
        QVERIFY(!ui::CPNGMenu::ItemAt(popup, 5)->isEnabled()); // "Apply To"
        QVERIFY(ui::CPNGMenu::FindCommand(popup, res::kCmdRemoveAces)->isEnabled());
        QVERIFY(ui::CPNGMenu::FindCommand(popup, res::kCmdTrusteeSystem)->isEnabled());
        QCOMPARE(popup->defaultAction(), ui::CPNGMenu::FindCommand(popup, res::kCmdExpandCollapse));
        // Nothing selected: copy, expand and remove grey out.
        d.list()->clearSelection();
        // A fresh popup is built, so the greying depends only on the empty selection and not on
        // the previous InitPopup.
        QMenu* again = ui::PreparePopup(menu, res::kPopupAdvanced);
        d.dlg->InitPopup(menu, again, res::kPopupAdvanced);
        QVERIFY(!ui::CPNGMenu::FindCommand(again, res::kCmdCopyAces)->isEnabled());
        QVERIFY(!ui::CPNGMenu::FindCommand(again, res::kCmdRemoveAces)->isEnabled());
    }

    void copyInOneDialogPasteInAnother()
    {
        REQUIRE_NTFS();
        const QString parent = testsupport::freshFolder(QStringLiteral("copy"));
        const QString first = parent + QStringLiteral("/first");
        const QString second = parent + QStringLiteral("/second");
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
        // The first folder holds an explicit Everyone entry and an inherited Users entry.
        const QByteArray firstBytes = Descriptor(
            {Ace::allow(Sid::everyone(), kFull, 0x03), Ace::allow(Sid::users(), kRead, 0x13)},
            SE_DACL_AUTO_INHERITED);
        QVERIFY(testsecurity::WriteDescriptorAttribute(first, firstBytes).isEmpty());
        QVERIFY(testsecurity::WriteDescriptorAttribute(second, Descriptor({})).isEmpty());
        {
            // The first dialog is destroyed at the end of this scope. The shared clipboard keeps
            // the copied entries after it closes.
            Dialog d(first);
            // A changed mark of an expanded row is copied without a collapse.
            d.list()->ToggleExpand(0);
            QVERIFY(d.list()->ToggleMark(1, CACETreeCtrl::kColAllow)); // Full control off
            SelectAllRows(d.list());
            d.dlg->OnCommand(res::kCmdCopyAces);
        }
        // Both entries were copied, the changed Everyone included.
        QCOMPARE(AceClipboard::instance().entries().size(), 2);
        Dialog d(second);
        d.dlg->OnCommand(res::kCmdPasteAces);
        QCOMPARE(d.list()->rowCount(), 2);
        // The pasted rows come in with Users first and Everyone second, and both stay selected.
        QCOMPARE(d.list()->CellText(0, CACETreeCtrl::kColName), QStringLiteral("Users"));
        QCOMPARE(d.list()->CellText(1, CACETreeCtrl::kColName), QStringLiteral("Everyone"));
        QCOMPARE(d.list()->SelectedRowList(), (QList<int>{0, 1}));
        // Pasting drops the inherited status: the Users row has no source and no inherited flags.
        QCOMPARE(d.list()->CellText(0, CACETreeCtrl::kColInherited), QString());
        QCOMPARE(d.list()->EntryAt(0)->inherited, 0u);
        // The Full control mark cleared in the first dialog arrives as an allow mask of 0.
        QCOMPARE(d.list()->EntryAt(1)->allowMask, 0u);
        QVERIFY(d.dlg->ApplyButton()->isEnabled());
        // Copying changed nothing on the first folder.
        QCOMPARE(Hex(Stored(first)), Hex(firstBytes));
    }

    void replaceChildren_data()
    {
        // mode is the child-mode answer, where 0 cancels the question; ok picks OK over Apply.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancelled with OK") << 0 << true;
        QTest::newRow("cancelled with Apply") << 0 << false;
        QTest::newRow("inheritable") << 1 << false;
        QTest::newRow("copy") << 2 << true;
    }
    void replaceChildren()
    {
        REQUIRE_NTFS();
        QFETCH(int, mode);
        QFETCH(bool, ok);
        const QByteArray before = Descriptor({Ace::allow(Sid::everyone(), kFull, 0x03)});
        const QString path = MakeObject(QStringLiteral("children"), before);
        Dialog d(path);
        QList<int> ran;
        // The runner only records each call with its folder and mode instead of rewriting any
        // children.
        d.dlg->SetChildModeAsker([mode] { return mode; });
        d.dlg->SetChildApplyRunner([&](const QString& folder, int childMode) {
            QCOMPARE(folder, path);
            ran << childMode;
        });
        d.dlg->ReplaceChildrenBox()->click();
        d.dlg->OnCommand(res::kCmdTrusteeSystem);
        // Cancelling the child question stops the whole write. No bytes change and the runner is
        // never called.
        if (mode == 0) {
            (ok ? d.dlg->OkButton() : d.dlg->ApplyButton())->click();
            QCOMPARE(Hex(Stored(path)), Hex(before));
            if (ok)
                QCOMPARE(d.dlg->result(), int(QDialog::Rejected));
            QVERIFY(ran.isEmpty());
            return;
        }
        // With a real mode the folder is written first and the runner is called once with that
        // mode.
        QVERIFY(d.Apply(ok));
        QCOMPARE(ran, QList<int>{mode});
        QVERIFY(Hex(Stored(path)) != Hex(before));
    }

    void unknownAccountWritesNothing()
    {
        REQUIRE_NTFS();
        const QByteArray before = Descriptor({Ace::allow(Sid::everyone(), kFull, 0x03)});
        const QString path = MakeObject(QStringLiteral("unknown"), before);
        Dialog d(path);
        // A name that resolves to no account adds a row, making two, but its write must fail.
        d.dlg->OnTrusteeChosen(QStringLiteral("no-such-account-here"));
        // The failed Apply stores nothing and reports one message naming the account, and both
        // rows stay.
        QVERIFY(!d.Apply());
        QCOMPARE(Hex(Stored(path)), Hex(before));
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages.first().contains(QStringLiteral("no-such-account-here")));
        QCOMPARE(d.list()->rowCount(), 2);
    }

    // Without a main window to hand it to, the dialog runs the progress dialog of the tree apply
    // itself: the child then inherits the folder's new entry.
    void childrenReplacedBehindTheProgressDialog()
    {
        REQUIRE_NTFS();
        const QString path = MakeObject(QStringLiteral("progress"), Descriptor({}));
        const QString child = path + QStringLiteral("/child");
        QVERIFY(QDir().mkpath(child));
        // The child starts protected, with only its own Guests entry.
        QVERIFY(testsecurity::WriteDescriptorAttribute(
                    child, Descriptor({Ace::allow(Sid::guests(), kFull, 0x03)}))
                    .isEmpty());
        Dialog d(path);
        // No runner is set, so the dialog does the tree apply itself, behind its progress dialog.
        d.dlg->SetChildModeAsker([] { return 1; });
        d.dlg->ReplaceChildrenBox()->click();
        d.dlg->OnCommand(res::kCmdTrusteeEveryone);
        QVERIFY(d.Apply());
        const auto sd = SecurityDescriptor::fromBytes(Stored(child));
        QVERIFY(sd);
        // Mode 1 left the child with only the inherited copy of Everyone, its Guests entry gone
        // and its protection cleared.
        QCOMPARE(sd->dacl().entries(),
                 QList<Ace>{Ace::allow(Sid::everyone(), kFull, INHERITED_ACE | 0x03)});
        QVERIFY(!(sd->control() & SE_DACL_PROTECTED));
    }

    // Cancel while the folder is written: its write completes whole, the rewrite of the children
    // and the closing that OK asked for do not follow.
    void cancelDuringTheWrite()
    {
        REQUIRE_NTFS();
        const QString path = MakeObject(QStringLiteral("cancel"), Descriptor({}));
        Dialog d(path);
        int ran = 0;
        d.dlg->SetChildModeAsker([] { return 1; });
        d.dlg->SetChildApplyRunner([&](const QString&, int) { ++ran; });
        d.dlg->ReplaceChildrenBox()->click();
        d.dlg->OnCommand(res::kCmdTrusteeEveryone);
        QSignalSpy done(d.dlg.get(), &CAdvancedDlg::applyFinished);
        {
            // HeldWrite removes its hook when this scope ends, before the checks below.
            HeldWrite hold;
            d.dlg->OkButton()->click();
            // Waits until the folder's write has reached the hook and is held there.
            QVERIFY(hold.entered.tryAcquire(1, 10000));
            QVERIFY(d.dlg->IsApplying());
            QVERIFY(d.list()->IsBusy());
            // While the write runs, the list is busy and the owner button is disabled.
            QVERIFY(!d.dlg->ChangeOwnerButton()->isEnabled());
            // Cancel during the write only records the cancel. The dialog stays open until the
            // write is done.
            d.dlg->reject(); // Cancel
            // Releasing the hook lets the held write finish whole.
            hold.released.release();
            QVERIFY(done.wait(10000));
        }
        // The folder has its new entry, but the children were never rewritten.
        QCOMPARE(Hex(Stored(path)), Hex(Descriptor({Ace::allow(Sid::everyone(), kFull, 0x03)})));
        QCOMPARE(ran, 0);
        // The dialog stayed open: result 0, not accepted.
        QCOMPARE(d.dlg->result(), 0);
        QVERIFY(!d.dlg->IsApplying());
        QVERIFY(!d.list()->IsBusy());
        QVERIFY(d.dlg->ChangeOwnerButton()->isEnabled());
        QVERIFY(d.dlg->ApplyButton()->isEnabled());
        // Idle again: Cancel now closes.
        d.dlg->reject();
        // With no write running, the same reject closes the dialog.
        QCOMPARE(d.dlg->result(), int(QDialog::Rejected));
    }

    void refusedWriteOnTheVolumeChangesNothing()
    {
        REQUIRE_NTFS();
        const QByteArray before = Descriptor({Ace::allow(Sid::everyone(), kFull, 0x03)});
        const QString path = MakeObject(QStringLiteral("refused"), before);
        Dialog d(path);
        d.dlg->OnCommand(res::kCmdTrusteeSystem);
        // Plans exactly one failed descriptor write for the OK below.
        DescriptorWriteFaults faults;
        faults.plan(DescriptorWriteFaults::Fault::FailWrite, 1);
        QVERIFY(!d.Apply(true));
        QVERIFY(faults.triggered());
        QCOMPARE(Hex(Stored(path)), Hex(before));
        QCOMPARE(d.messages.size(), 1);
        // The stored bytes are unchanged and one message reports the failure.
        QCOMPARE(d.dlg->result(), 0); // still open, the rows kept for another try
        // Both rows stay: the stored Everyone and the new SYSTEM.
        QCOMPARE(d.list()->rowCount(), 2);
    }

    void failedWriteSaysSoAndKeepsTheRows()
    {
        QTemporaryDir plain; // not NTFS: read works, writes are refused
        // No REQUIRE_NTFS: this case runs on an ordinary temporary folder.
        Dialog d(plain.path());
        // The starting row count is whatever the plain folder's descriptor gives, so the check
        // after the failure is relative to it.
        const int rows = d.list()->rowCount();
        d.dlg->OnCommand(res::kCmdTrusteeEveryone);
        QVERIFY(!d.Apply());
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.messages.first().contains(plain.path()));
        QCOMPARE(d.list()->rowCount(), rows + 1); // collapsed for the write
        QVERIFY(d.dlg->ApplyButton()->isEnabled());
        QVERIFY(!d.list()->IsBusy());
    }
};

QTEST_MAIN(AdvancedDlgTest)
#include "advanced_dlg_test.moc"
