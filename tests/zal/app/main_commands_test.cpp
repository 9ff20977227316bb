// The main window's commands on a real NTFS volume, driven as a user does: toolbar buttons, the
// options dialog, the trustee menu and picker, right-click menu items and keys with the focus in
// each control. Descriptors written through the window are compared with what the engine writes
// for the same operation on a twin object.
#include "tests/support/ntfs_volume.h"
#include "tests/support/popup_choice.h"
#include "tests/support/require_ntfs_qtest.h"
#include "tests/zal/app/app_test_helpers.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/menu_rules.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/bulk/quick_set_options_dlg.h"
#include "zal/platform/security_services.h"
#include "zal/res/menu_158.h"
#include "zal/security/account_names.h"
#include "zal/security/dacl_writer.h"
#include "zal/security/ownership.h"
#include "zal/security/quick_set.h"
#include "zal/security/security_clipboard.h"
#include "zal/ui/about_dlg.h"
#include "zal/ui/file_and_folder_dialog.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/qor_ex_button.h"
#include "zal/ui/select_account_dlg.h"
#include "zal/ui/show_popup_menu.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zal;
using namespace zal::res;

using testapp::OnModal;
using testapp::RowOf;
using testapp::WaitIdle;

namespace {

// Creates an empty file, or truncates one that exists. QVERIFY in a void helper returns only from
// the helper on failure; the test is marked failed but the caller's remaining lines still run.
void Touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Returns the DACL bytes read through the platform security services. The return value of
// getFileDacl is not checked, so comparisons rest on the bytes alone. The tests compare these
// arrays byte for byte, both against each other and against earlier snapshots.
QByteArray Dacl(const QString& path)
{
    QByteArray bytes;
    securityServices().getFileDacl(path, &bytes);
    return bytes;
}

// Makes a twin of every path ("<name>.twin") with the same initial descriptor.
QString Twin(const QString& path)
{
    // Only forms the name. OpenFixture creates f.txt.twin and d.twin next to f.txt and d, in the
    // same folder and with the same calls. The engine can then write the reference result onto the
    // twin without disturbing the object the window wrote.
    return path + QStringLiteral(".twin");
}

} // namespace

// Every slot drives one shared CZALApp and its main window. Message boxes and yes/no questions are
// routed into m_messages and m_questions, so no modal box blocks the run. Slots run in declaration
// order, which is why altF4Closes comes last.
class MainCommandsTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_programDir;
    // Lies outside the NTFS volume, so commands run on its entries must be refused with the
    // NTFS-only message. It needs no REQUIRE_NTFS.
    QTemporaryDir m_plainDir;
    std::unique_ptr<CZALApp> m_app;
    CZALDlg* m_dlg = nullptr;
    // Texts the window would have shown in message boxes, in order. Tests compare whole lists, so
    // an extra message fails them.
    QStringList m_messages;
    QStringList m_questions;
    // The reply the question sink gives. init resets it to yes before each slot.
    bool m_answer = true;

    // A fresh folder with a file and a subfolder (and their twins), opened in Browse Mode.
    QString OpenFixture(const QString& name)
    {
        // Each caller passes a distinct name, so data rows never share entries written by an
        // earlier row.
        const QString folder = testsupport::freshFolder(name);
        for (const QString& p : {folder + "/f.txt", folder + "/f.txt.twin"})
            Touch(p);
        QDir(folder).mkdir("d");
        QDir(folder).mkdir("d.twin");
        // Switches to Browse Mode before opening, so the folder fills BrowseList. WaitIdle lets
        // the listing finish before RowOf looks rows up.
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        WaitIdle(m_dlg->BrowseList());
        return folder;
    }

    // Leaves exactly the given paths selected, as whole rows. A path missing from the list fails
    // through QVERIFY2, naming the path, and stops the selection there.
    void Select(CMainList* list, const QStringList& paths)
    {
        list->clearSelection();
        for (const QString& p : paths) {
            const int row = RowOf(list, p);
            QVERIFY2(row >= 0, qPrintable(p));
            list->selectionModel()->select(list->Model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Focus, shortcuts and key clicks need the window shown and active. QTRY_VERIFY waits until
    // the platform reports the activation.
    void Activate()
    {
        m_dlg->show();
        QApplication::setActiveWindow(m_dlg);
        QTRY_VERIFY(QApplication::activeWindow() == m_dlg);
    }

private Q_SLOTS:
    // Mounts the shared NTFS volume before the app starts. Quitting on the last closed window is
    // turned off, so the exit and Alt+F4 slots can hide the window without ending the event loop.
    void initTestCase()
    {
        testsupport::sharedNtfsVolume();
        QApplication::setQuitOnLastWindowClosed(false);
        m_app = std::make_unique<CZALApp>(m_programDir.path());
        // InitInstance must succeed before mainWindow() is used.
        QVERIFY(m_app->InitInstance());
        m_dlg = m_app->mainWindow();
        // Collects message texts instead of showing boxes. The question sink records each question
        // and answers with m_answer, so tests decide Yes or No in advance.
        m_dlg->SetMessageSink(
            [this](QMessageBox::Icon, const QString& text) { m_messages.append(text); });
        m_dlg->SetQuestionSink([this](const QString& text) {
            m_questions.append(text);
            return m_answer;
        });
        // The window gets one fixed size for all slots. The toolbar layout depends on the width,
        // and ToolbarButton indices are used throughout.
        m_dlg->resize(1000, 700);
        WaitIdle(m_dlg->BrowseList());
    }

    // Clears the collected texts, restores the Yes answer and reactivates the window. A slot that
    // hid the window therefore doesn't affect the next one.
    void init()
    {
        m_messages.clear();
        m_questions.clear();
        m_answer = true;
        Activate();
    }

    // Destroys the app and its window explicitly at the end of the run.
    void cleanupTestCase() { m_app.reset(); }

    // ---- quick sets -----------------------------------------------------------------------

    void quickSetThroughTheToolbar_data()
    {
        // Buttons 1 to 3 map to QuickSetKind 0 to 2 through button - 1. The flags are passed
        // unchanged to the engine call on the twin.
        QTest::addColumn<int>("button"); // 1 Allow, 2 Read Only, 3 Deny
        QTest::addColumn<QString>("item");
        // -1 means the item is a file: no radio is touched, and the scope radios must be disabled.
        QTest::addColumn<int>("scope"); // radio position
        QTest::addColumn<int>("flags"); // what the engine is asked for
        QTest::newRow("allow, folder, this folder only") << 1 << "d" << 0 << 0x00;
        QTest::newRow("read only, folder, subfolders and files") << 2 << "d" << 1 << 0x03;
        QTest::newRow("deny, folder, files only") << 3 << "d" << 6 << 0x09;
        QTest::newRow("allow, file") << 1 << "f.txt" << -1 << 0x00;
        QTest::newRow("deny, file") << 3 << "f.txt" << -1 << 0x00;
    }
    // Picks Administrators and a scope in the options dialog, then clicks the toolbar button. It
    // then runs QuickSet with the same kind and flags on the twin; equal DACL bytes show the
    // window asked the engine for the same operation. Finally the row's Access text is compared
    // with a freshly built row, to confirm the list refreshed it.
    void quickSetThroughTheToolbar()
    {
        REQUIRE_NTFS();
        QFETCH(int, button);
        QFETCH(QString, item);
        QFETCH(int, scope);
        QFETCH(int, flags);
        // The fixture name is built from the button and scope + 1. For example, "deny, folder,
        // files only" (3, 6) gives "qs37", and a file row with scope -1 gives "qs10", so every
        // data row gets its own folder.
        const QString folder = OpenFixture(QStringLiteral("qs%1%2").arg(button).arg(scope + 1));
        const QString path = folder + "/" + item;
        CMainList* list = m_dlg->BrowseList();
        Select(list, {path});
        bool radiosEnabled = true;
        // The handler is registered before the click, because the dialog runs modally inside the
        // click. The radio's enabled state is read before anything is chosen.
        OnModal<bulk::CQuickSetOptionsDlg>([&](bulk::CQuickSetOptionsDlg* options) {
            radiosEnabled = options->ScopeRadio(0)->isEnabled();
            options->ChooseTrustee(kCmdTrusteeAdministrators);
            if (scope >= 0)
                options->ScopeRadio(scope)->setChecked(true);
            options->accept();
        });
        QTest::mouseClick(m_dlg->ToolbarButton(button), Qt::LeftButton);
        // Radios are enabled exactly for the folder rows, which are the rows with a scope of 0 or
        // more.
        QCOMPARE(radiosEnabled, scope >= 0);
        QVERIFY(QuickSet(Twin(path), "Administrators", QuickSetKind(button - 1), quint8(flags)));
        QCOMPARE(Dacl(path), Dacl(Twin(path)));
        const int row = RowOf(list, path);
        const ObjectRow fresh = MakeRow(path, 0, list->Context());
        // MakeRow reads the path's current descriptor, so a stale row would show the Access text
        // from before the write.
        QCOMPARE(list->Model()->Row(row).texts[kColAccess], fresh.texts[kColAccess]);
        QVERIFY(m_messages.isEmpty());
    }

    // With nothing selected, the Allow button shows a single message and opens no options dialog.
    // No OnModal handler is set.
    void quickSetNeedsASelection()
    {
        REQUIRE_NTFS();
        OpenFixture(QStringLiteral("qsnone"));
        m_dlg->BrowseList()->clearSelection();
        QTest::mouseClick(m_dlg->ToolbarButton(1), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList{"Please select at least one item."});
    }

    void quickSetOnAnOrdinaryFolderIsRefused()
    {
        // Runs without REQUIRE_NTFS, because only the ordinary folder is used.
        Touch(m_plainDir.filePath("p.txt"));
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(m_plainDir.path());
        WaitIdle(m_dlg->BrowseList());
        Select(m_dlg->BrowseList(), {m_plainDir.filePath("p.txt")});
        // Allow Access and Change Owner, then the Ctrl+C copy key, each refuse with the same text.
        // That gives three identical messages.
        for (int button : {1, 4}) // Allow Access, Change Owner
            QTest::mouseClick(m_dlg->ToolbarButton(button), Qt::LeftButton);
        QTest::keyClick(m_dlg->BrowseList(), Qt::Key_C, Qt::ControlModifier);
        // Handles pending events before the messages are compared.
        QCoreApplication::processEvents();
        const QString error = "This operation only applies to objects in NTFS file systems.";
        QCOMPARE(m_messages, QStringList({error, error, error}));
    }

    // A volume root asks first; No skips only the root.
    void rootQuestionNoSkipsOnlyTheRoot()
    {
        // Needs its own volume so its root can be written without touching the shared one. The
        // volume object is released at the end of the slot.
        REQUIRE_NTFS();
        QString error;
        auto volume = testsupport::NtfsVolume::create(32, &error);
        QVERIFY2(volume, qPrintable(error));
        const QString root = volume->mountPoint();
        const QString folder = testsupport::freshFolder(QStringLiteral("rootq"));
        const QByteArray rootBefore = Dacl(root);
        const QByteArray folderBefore = Dacl(folder);
        m_dlg->SwitchView(CZALDlg::kEditMode);
        CMainList* list = m_dlg->EditList();
        list->ClearRows();
        // The root and an ordinary folder share the Edit Mode list, so one Deny run reaches both.
        list->AddPaths({root, folder}, true);
        WaitIdle(list);
        // The question sink answers No, which should skip only the root.
        m_answer = false;
        OnModal<bulk::CQuickSetOptionsDlg>(
            [](bulk::CQuickSetOptionsDlg* options) { options->accept(); });
        QTest::mouseClick(m_dlg->ToolbarButton(3), Qt::LeftButton);
        // Exactly one question, for the root only. The text must match character for character.
        QCOMPARE(m_questions,
                 QStringList{root + " is a Root directory ,do you want to change Security "
                                    "Settings for it?"});
        QCOMPARE(Dacl(root), rootBefore);
        QVERIFY(Dacl(folder) != folderBefore);
        // Empties the Edit Mode list so later slots start from no rows.
        list->ClearRows();
    }

    // ---- owner ------------------------------------------------------------------------------

    void changeOwnerThroughTheTrusteeMenu_data()
    {
        QTest::addColumn<int>("command");
        // Empty for the fixed menu entries. For Advanced it is typed into the picker, and Return
        // confirms it.
        QTest::addColumn<QString>("typed"); // in the picker, for "Advanced..."
        QTest::addColumn<QString>("owner");
        QTest::newRow("SYSTEM") << int(kCmdTrusteeSystem) << ""
                                << "SYSTEM";
        QTest::newRow("Everyone") << int(kCmdTrusteeEveryone) << ""
                                  << "Everyone";
        // Lower-case "users" must resolve to the account shown as "Users". The SID row expects the
        // name "SYSTEM".
        QTest::newRow("picker, typed name") << int(kCmdTrusteeAdvanced) << "users"
                                            << "Users";
        QTest::newRow("picker, typed SID") << int(kCmdTrusteeAdvanced) << "S-1-5-18"
                                           << "SYSTEM";
    }
    // Button 4 opens the trustee popup, and ChoosePopupItemLater picks the command. For Advanced,
    // the picker handler types the name. Both the file and the folder must end with the new owner,
    // both on disk and in their rows' Owner column.
    void changeOwnerThroughTheTrusteeMenu()
    {
        REQUIRE_NTFS();
        QFETCH(int, command);
        QFETCH(QString, typed);
        QFETCH(QString, owner);
        // The command and the typed text together make a distinct folder name per data row.
        const QString folder = OpenFixture(QStringLiteral("own%1%2").arg(command).arg(typed));
        const QStringList paths{folder + "/f.txt", folder + "/d"};
        Select(m_dlg->BrowseList(), paths);
        // The picker appears only for Advanced rows. The fixed entries must not open it.
        if (!typed.isEmpty())
            OnModal<ui::CSelectAccountDlg>([typed](ui::CSelectAccountDlg* picker) {
                QTest::keyClicks(picker->NameEdit(), typed);
                QTest::keyClick(picker->NameEdit(), Qt::Key_Return);
            });
        // Armed before the click, because the popup runs its own loop inside the click.
        testsupport::ChoosePopupItemLater(command);
        QTest::mouseClick(m_dlg->ToolbarButton(4), Qt::LeftButton);
        // QTRY waits for the owner write. The file is then checked directly, because both paths
        // are written by the same command.
        QTRY_COMPARE(GetOwnerName(paths[1]), owner);
        QCOMPARE(GetOwnerName(paths[0]), owner);
        for (const QString& p : paths)
            QCOMPARE(
                m_dlg->BrowseList()->Model()->Row(RowOf(m_dlg->BrowseList(), p)).texts[kColOwner],
                owner);
    }

    // Rejecting the picker must leave the owner unchanged and produce no message.
    void cancelledPickerChangesNothing()
    {
        REQUIRE_NTFS();
        const QString folder = OpenFixture(QStringLiteral("owncancel"));
        const QString path = folder + "/f.txt";
        const QString before = GetOwnerName(path);
        Select(m_dlg->BrowseList(), {path});
        OnModal<ui::CSelectAccountDlg>([](ui::CSelectAccountDlg* picker) { picker->reject(); });
        testsupport::ChoosePopupItemLater(kCmdTrusteeAdvanced);
        QTest::mouseClick(m_dlg->ToolbarButton(4), Qt::LeftButton);
        // Gives any queued work a moment to run before the owner is read again.
        QTest::qWait(50);
        QCOMPARE(GetOwnerName(path), before);
        QVERIFY(m_messages.isEmpty());
    }

    // ---- copy and paste ---------------------------------------------------------------------

    void copyAndPasteWithTheKeys()
    {
        REQUIRE_NTFS();
        const QString folder = OpenFixture(QStringLiteral("copy"));
        const QString source = folder + "/f.txt";
        // Gives the source a Users read-only DACL and the owner SYSTEM, so the pasted result is
        // easy to tell from the targets' own descriptors.
        QVERIFY(QuickSet(source, "Users", QuickSetKind::ReadOnly, 0));
        QVERIFY(TakeOwnership(source, "SYSTEM"));
        CMainList* list = m_dlg->BrowseList();
        Select(list, {source});
        list->setFocus();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        // Copying shows the source path on the clipboard indicator and enables it.
        QTRY_COMPARE(m_dlg->ClipboardIndicator()->text(), source);
        QVERIFY(m_dlg->ClipboardIndicator()->isEnabled());

        // A folder and a file, so pasting onto both kinds of object is checked in one step.
        const QStringList targets{folder + "/d", folder + "/f.txt.twin"};
        Select(list, targets);
        // The paste key works wherever the focus is.
        m_dlg->AddressBar()->setFocus();
        QTest::keyClick(m_dlg->AddressBar(), Qt::Key_V, Qt::ControlModifier);
        // Each target must carry the source's DACL bytes and owner, and its Access text must be
        // refreshed.
        for (const QString& t : targets) {
            QCOMPARE(Dacl(t), Dacl(source));
            QCOMPARE(GetOwnerName(t), QStringLiteral("SYSTEM"));
            QCOMPARE(list->Model()->Row(RowOf(list, t)).texts[kColAccess],
                     MakeRow(t, 0, list->Context()).texts[kColAccess]);
        }
        // Leaves the indicator empty for later slots and for the window tests' starting state.
        m_dlg->ClearClipboardIndicator();
    }

    // ---- null and empty DACL ----------------------------------------------------------------

    void clearDaclFromTheListMenu_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        // The texts must match the question sink's argument exactly, newlines included.
        const QString null = "Create a Null DACL\n\nA null DACL grants full access to any user "
                             "that requests it.Do you want to continue?";
        const QString empty = "Create an empty DACL\n\nAn empty DACL grants no access to the "
                              "object it is assigned to.Do you want to continue?";
        QTest::newRow("null, yes") << int(kCmdNullDacl) << true << null;
        QTest::newRow("empty, yes") << int(kCmdEmptyDacl) << true << empty;
        // Only the null kind is answered No. That row checks that nothing is written at all.
        QTest::newRow("null, no") << int(kCmdNullDacl) << false << null;
    }
    // Opens the list's context menu with a synthetic right click on the row, and picks the DACL
    // command from it. A Yes answer is then checked against ClearDacl run on the twin.
    void clearDaclFromTheListMenu()
    {
        REQUIRE_NTFS();
        QFETCH(int, command);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        const QString folder = OpenFixture(QStringLiteral("clear%1%2").arg(command).arg(answer));
        const QString path = folder + "/d";
        const QByteArray before = Dacl(path);
        CMainList* list = m_dlg->BrowseList();
        Select(list, {path});
        m_answer = answer;
        testsupport::ChoosePopupItemLater(command);
        // The event is aimed at the centre of the row's first cell, with both local and global
        // positions. The list then handles it like a real right click.
        const QRect cell = list->visualRect(list->Model()->index(RowOf(list, path), 0));
        QContextMenuEvent click(QContextMenuEvent::Mouse, cell.center(),
                                list->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(list->viewport(), &click);
        // QTRY waits, because the command runs from the popup after the event returns.
        QTRY_COMPARE(m_questions, QStringList{question});
        if (!answer) {
            QCOMPARE(Dacl(path), before);
            return;
        }
        // true asks for a null DACL and false for an empty one, matching the command chosen in the
        // window.
        QVERIFY(ClearDacl(Twin(path), command == kCmdNullDacl));
        QCOMPARE(Dacl(path), Dacl(Twin(path)));
        QCOMPARE(list->Model()->Row(RowOf(list, path)).texts[kColAccess],
                 MakeRow(path, 0, list->Context()).texts[kColAccess]);
    }

    // ---- menus --------------------------------------------------------------------------------

    void menuEnabling_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("where"); // "ntfs", "plain", "drives"
        QTest::addColumn<QStringList>("select");
        QTest::addColumn<bool>("copied");
        // Ids in "enabled" must be enabled wherever they appear. Ids in "greyed" must be unusable,
        // either disabled or inside a disabled submenu. Ids in "absent" must not be in the popup
        // at all. Ids that a popup lacks pass the first two checks.
        QTest::addColumn<QList<int>>("enabled");
        QTest::addColumn<QList<int>>("greyed");
        QTest::addColumn<QList<int>>("absent");
        const QList<int> nothingSelected{kCmdAdvanced,        kCmdCopySecurity,
                                         kCmdPasteSecurity,   kCmdInheritance,
                                         kCmdReplaceChildren, kCmdOpen,
                                         kCmdProperties,      kCmdNullDacl,
                                         kCmdCreateBackup,    kCmdBookmarkSelected};
        // With nothing selected, the selection commands are greyed even though the clipboard is
        // filled. Remove From List is absent in Browse Mode.
        QTest::newRow("browse, nothing")
            << false << "ntfs" << QStringList{} << true << QList<int>{kCmdRefresh, kCmdBrowseMode}
            << (nothingSelected + QList<int>{kCmdSendToEditView, kCmdAddItems})
            << QList<int>{kCmdRemoveFromList};
        QTest::newRow("browse, one file")
            << false << "ntfs" << QStringList{"f.txt"} << false
            << QList<int>{kCmdAdvanced,    kCmdCopySecurity, kCmdOpen,     kCmdSendToEditView,
                          kCmdInheritance, kCmdProperties,   kCmdNullDacl, kCmdBookmarkFolder}
            << QList<int>{kCmdReplaceChildren, kCmdPasteSecurity} << QList<int>{};
        QTest::newRow("browse, one folder, copied")
            << false << "ntfs" << QStringList{"d"} << true
            << QList<int>{kCmdAdvanced, kCmdReplaceChildren, kCmdPasteSecurity} << QList<int>{}
            << QList<int>{};
        QTest::newRow("browse, two rows, copied")
            << false << "ntfs" << QStringList{"d", "f.txt"} << true
            << QList<int>{kCmdPasteSecurity, kCmdInheritance, kCmdOpen}
            << QList<int>{kCmdAdvanced, kCmdCopySecurity, kCmdReplaceChildren} << QList<int>{};
        // In an ordinary folder the security and bookmark commands are greyed even with a
        // selection and a filled clipboard.
        QTest::newRow("browse, ordinary folder")
            << false << "plain" << QStringList{"p"} << true
            << QList<int>{kCmdOpen, kCmdRefresh, kCmdProperties}
            << QList<int>{kCmdAdvanced,     kCmdCopySecurity,    kCmdPasteSecurity,
                          kCmdInheritance,  kCmdReplaceChildren, kCmdNullDacl,
                          kCmdBookmarkAll,  kCmdBookmarkFolder,  kCmdBookmarkSelected,
                          kCmdCreateBackup, kCmdSendToEditView}
            << QList<int>{};
        // "drives" leaves folder empty, so the drives view is shown instead of a folder.
        QTest::newRow("drives view")
            << false << "drives" << QStringList{} << false << QList<int>{}
            << QList<int>{kCmdInheritance, kCmdBookmarkFolder} << QList<int>{};
        // In Edit Mode, Send to Edit View and the folder bookmark are absent.
        QTest::newRow("edit, empty")
            << true << "ntfs" << QStringList{} << false << QList<int>{kCmdAddItems, kCmdEditMode}
            << QList<int>{kCmdBookmarkAll, kCmdOpen}
            << QList<int>{kCmdBookmarkFolder, kCmdSendToEditView};
        QTest::newRow("edit, one folder")
            << true << "ntfs" << QStringList{"d"} << false
            << QList<int>{kCmdAddItems, kCmdRemoveFromList, kCmdReplaceChildren, kCmdBookmarkAll}
            << QList<int>{kCmdPasteSecurity} << QList<int>{kCmdSendToEditView};
    }
    // Builds each popup from the menu resource just as the window does, then checks every listed
    // id. Both the list's right-click popup and the main popup are checked.
    void menuEnabling()
    {
        REQUIRE_NTFS();
        QFETCH(bool, edit);
        QFETCH(QString, where);
        QFETCH(QStringList, select);
        QFETCH(bool, copied);
        QFETCH(QList<int>, enabled);
        QFETCH(QList<int>, greyed);
        QFETCH(QList<int>, absent);
        QString folder;
        // "plain" uses the ordinary folder with a file "p". "ntfs" builds a fresh folder with
        // f.txt and d. "drives" creates nothing.
        if (where == "plain") {
            folder = m_plainDir.path();
            Touch(folder + "/p");
        } else if (where == "ntfs") {
            folder = testsupport::freshFolder(QStringLiteral("menu"));
            Touch(folder + "/f.txt");
            QDir(folder).mkdir("d");
        }
        CMainList* list = edit ? m_dlg->EditList() : m_dlg->BrowseList();
        if (edit) {
            m_dlg->SwitchView(CZALDlg::kEditMode);
            list->ClearRows();
            // Edit Mode lists only the first selected name; no data row selects more than one
            // there.
            if (!select.isEmpty())
                list->AddPaths({folder + "/" + select.first()}, false);
        } else {
            m_dlg->SwitchView(CZALDlg::kBrowseMode);
            if (folder.isEmpty())
                m_dlg->ShowDrives();
            else
                m_dlg->OpenFolder(folder);
        }
        WaitIdle(list);
        QStringList paths;
        for (const QString& name : select)
            paths.append(folder + "/" + name);
        Select(list, paths);
        // The clipboard starts empty. When "copied" is set, any non-empty descriptor and an owner
        // name are enough, because the menus are only checked for enabling and nothing is pasted.
        TheSecurityClipboard().clear();
        if (copied) {
            TheSecurityClipboard().descriptor = QByteArray("x");
            TheSecurityClipboard().ownerName = "SYSTEM";
        }
        // Both popups, as the right click and the "M" button prepare them.
        for (int position : {kPopupMainList, kPopupMain}) {
            ui::CPNGMenu menu(m_dlg);
            QVERIFY(menu.LoadMenu(kMenuResourceMain));
            // PreparePopup picks the popup at the given position from the loaded menu. InitPopup
            // then applies the window's enabling rules to it.
            QMenu* popup = ui::PreparePopup(menu, position);
            m_dlg->InitPopup(menu, popup);
            for (int id : enabled)
                if (QAction* a = ui::CPNGMenu::FindCommand(popup, id))
                    QVERIFY2(a->isEnabled(), qPrintable(QString::number(id)));
            for (int id : greyed)
                if (QAction* a = ui::CPNGMenu::FindCommand(popup, id)) {
                    // A greyed submenu greys what it holds.
                    bool on = a->isEnabled();
                    for (QObject* p = a->parent(); on && qobject_cast<QMenu*>(p); p = p->parent())
                        if (QAction* sub = qobject_cast<QMenu*>(p)->menuAction())
                            on = on && (sub->isEnabled() || qobject_cast<QMenu*>(p) == popup);
                    QVERIFY2(!on, qPrintable(QString::number(id)));
                }
            for (int id : absent)
                QVERIFY2(!ui::CPNGMenu::FindCommand(popup, id), qPrintable(QString::number(id)));
        }
        // Empties the clipboard again so later slots don't see the placeholder.
        TheSecurityClipboard().clear();
        if (edit)
            list->ClearRows();
    }

    // The "M" button shows popup 0 with the rules applied; its choice runs the command.
    void mainMenuButton()
    {
        // In Browse Mode, Add Items is greyed. Choosing Edit Mode from the same popup must switch
        // the view.
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        bool addGreyed = false;
        // The callback inspects the popup just before the item is chosen, while the enabling rules
        // are applied.
        testsupport::ChoosePopupItemLater(kCmdEditMode, [&](QMenu* popup) {
            addGreyed = !ui::CPNGMenu::FindCommand(popup, kCmdAddItems)->isEnabled();
        });
        // Runs the command directly rather than clicking. The popup choice was armed first,
        // because the popup runs inside this call.
        m_dlg->OnCommand(1027);
        QTRY_COMPARE(m_dlg->ViewModeShown(), int(CZALDlg::kEditMode));
        QVERIFY(addGreyed);
    }

    // ---- keys -----------------------------------------------------------------------------------

    void keysWhateverHasTheFocus_data()
    {
        QTest::addColumn<QString>("focus"); // "list", "address", "window"
        QTest::newRow("list") << "list";
        QTest::newRow("address bar") << "address";
        QTest::newRow("window") << "window";
    }
    // The same keys must work with the focus in the list, in the address bar, or on the window
    // itself.
    void keysWhateverHasTheFocus()
    {
        REQUIRE_NTFS();
        QFETCH(QString, focus);
        const QString folder = OpenFixture(QStringLiteral("keys") + focus);
        CMainList* list = m_dlg->BrowseList();
        QWidget* target = focus == "list"      ? static_cast<QWidget*>(list)
                          : focus == "address" ? static_cast<QWidget*>(m_dlg->AddressBar())
                                               : static_cast<QWidget*>(m_dlg);
        target->setFocus();
        // Focusing the window may hand the focus to a child, so any focus widget is accepted in
        // that case. receiver falls back to the window when nothing has the focus.
        QTRY_VERIFY(QApplication::focusWidget() == target || focus == "window");
        QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : m_dlg;

        // Ctrl+A selects every row.
        list->clearSelection();
        QTest::keyClick(receiver, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(list->SelectedCount(), list->Model()->rowCount());
        // The fixture holds f.txt, f.txt.twin, d and d.twin, hence 4 selected out of 4.
        QTRY_COMPARE(m_dlg->StatusText(), QStringLiteral("Selected 4 / Total 4"));

        // F5 lists the folder again.
        QSignalSpy listed(list, &CMainList::fillFinished);
        QTest::keyClick(receiver, Qt::Key_F5);
        QTRY_COMPARE(listed.count(), 1);

        // Enter and Escape leave the window open.
        QTest::keyClick(receiver, Qt::Key_Escape);
        QTest::keyClick(receiver, Qt::Key_Return);
        // Neither key may close or hide the main window.
        QVERIFY(m_dlg->isVisible());

        // Ctrl+Tab switches the view, and back.
        QTest::keyClick(receiver, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m_dlg->ViewModeShown(), int(CZALDlg::kEditMode));
        // The focus may move when the view changes, so the receiver is read again before the
        // second Ctrl+Tab.
        QWidget* now = QApplication::focusWidget() ? QApplication::focusWidget() : m_dlg;
        QTest::keyClick(now, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m_dlg->ViewModeShown(), int(CZALDlg::kBrowseMode));
        WaitIdle(list);
        // Switching back restores the folder that was open before.
        QCOMPARE(m_dlg->CurrentFolder(), folder);
    }

    // Delete in Edit Mode removes only the selected row from the list. The remaining row, b, moves
    // to index 0.
    void deleteRemovesFromTheWorkingList()
    {
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("del"));
        Touch(folder + "/a");
        Touch(folder + "/b");
        m_dlg->SwitchView(CZALDlg::kEditMode);
        CMainList* list = m_dlg->EditList();
        list->ClearRows();
        list->AddPaths({folder + "/a", folder + "/b"}, false);
        WaitIdle(list);
        Select(list, {folder + "/a"});
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->Model()->rowCount(), 1);
        QCOMPARE(list->Model()->Row(0).item.path, folder + "/b");
        list->ClearRows();
    }

    // "Add Files or Folders" (button, menu item and Ctrl+O): the chosen items join the working
    // list, the folder is remembered; items of an ordinary folder are refused.
    void addItems_data()
    {
        QTest::addColumn<QString>("source"); // "button", "key"
        QTest::addColumn<bool>("ntfs");
        QTest::newRow("button") << "button" << true;
        QTest::newRow("Ctrl+O") << "key" << true;
        QTest::newRow("ordinary folder") << "button" << false;
    }
    void addItems()
    {
        QFETCH(QString, source);
        QFETCH(bool, ntfs);
        // Only the NTFS rows need the volume, so the ordinary-folder row runs everywhere.
        if (ntfs)
            REQUIRE_NTFS();
        QString folder;
        if (ntfs) {
            folder = testsupport::freshFolder(QStringLiteral("add") + source);
        } else {
            // mkpath succeeds even if the folder is already there.
            folder = m_plainDir.filePath("add");
            QDir().mkpath(folder);
        }
        for (const char* name : {"x.txt", "y.txt"})
            Touch(folder + "/" + QLatin1String(name));
        QDir(folder).mkdir("z");
        m_dlg->SwitchView(CZALDlg::kEditMode);
        CMainList* list = m_dlg->EditList();
        list->ClearRows();
        // The dialog handler waits for the three entries (x.txt, y.txt and z), selects them all
        // and presses Add.
        OnModal<ui::CFileAndFolderDialog>([folder](ui::CFileAndFolderDialog* dialog) {
            dialog->OpenFolder(folder);
            QFileSystemModel* model = dialog->Model();
            QTRY_COMPARE(model->rowCount(dialog->FolderView()->rootIndex()), 3);
            dialog->FolderView()->selectAll();
            QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
        });
        if (source == "key") {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
        } else {
            // Button 0 is the Add Files or Folders button.
            QTest::mouseClick(m_dlg->ToolbarButton(0), Qt::LeftButton);
        }
        // The chosen folder is remembered in the settings even when its items are refused.
        QTRY_COMPARE(m_app->Settings.openPath, folder);
        WaitIdle(list);
        if (ntfs) {
            QCOMPARE(list->Model()->rowCount(), 3);
            QVERIFY(m_messages.isEmpty());
        } else {
            QCOMPARE(list->Model()->rowCount(), 0);
            QCOMPARE(m_messages,
                     QStringList{"This operation only applies to objects in NTFS file systems."});
        }
        list->ClearRows();
    }

    // Choosing About from the main popup must open the About dialog modally. The handler accepts
    // it so the call returns.
    void aboutFromTheMainMenu()
    {
        bool shown = false;
        OnModal<ui::CAboutDlg>([&](ui::CAboutDlg* about) {
            shown = true;
            about->accept();
        });
        testsupport::ChoosePopupItemLater(kCmdAbout);
        m_dlg->OnCommand(1027);
        QTRY_VERIFY(shown);
    }

    // Exit hides the window. Because quitting on the last closed window is off, the run continues,
    // and init shows the window again for later slots.
    void exitClosesTheWindow()
    {
        testsupport::ChoosePopupItemLater(kCmdExit);
        m_dlg->OnCommand(1027);
        QTRY_VERIFY(!m_dlg->isVisible());
    }

    // Sending two browse rows fills the Edit Mode list with two rows, while the Browse view stays
    // shown.
    void sendToEditView()
    {
        REQUIRE_NTFS();
        const QString folder = OpenFixture(QStringLiteral("send"));
        m_dlg->EditList()->ClearRows();
        Select(m_dlg->BrowseList(), {folder + "/d", folder + "/f.txt"});
        m_dlg->OnCommand(kCmdSendToEditView);
        WaitIdle(m_dlg->EditList());
        QCOMPARE(m_dlg->ViewModeShown(), int(CZALDlg::kBrowseMode));
        QCOMPARE(m_dlg->EditList()->Model()->rowCount(), 2);
        m_dlg->EditList()->ClearRows();
    }

    // Last: the window closes.
    void altF4Closes()
    {
        // Alt+F4 goes to whatever has the focus. The window must be hidden right after the key,
        // without waiting.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : m_dlg;
        QTest::keyClick(focus, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(!m_dlg->isVisible());
    }
};

// Creates the QApplication that the widgets need and runs the slots in declaration order.
QTEST_MAIN(MainCommandsTest)
#include "main_commands_test.moc"
