// The main window on a real NTFS volume and an ordinary folder: listings, sorting, missing items,
// the wait dialog, navigation, the folder watch, the toolbar by width and the NTFS indicator.
#include "tests/support/ntfs_volume.h"
#include "tests/support/require_ntfs_qtest.h"
#include "tests/zal/app/app_test_helpers.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/security/ownership.h"
#include "zal/ui/qor_ex_button.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <utime.h>

using namespace zal;

using testapp::WaitIdle;

namespace {

// Creates an empty file or truncates one that exists. A failed open fails the test but returns
// only from this helper.
void Touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Looks for a path with a linear scan over the model's rows.
bool HasPath(const MainListModel* m, const QString& path)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->Row(r).item.path == path)
            return true;
    return false;
}

// Returns the Name column in the current row order, so sort results can be compared as lists.
QStringList Names(const MainListModel* m)
{
    QStringList names;
    for (int r = 0; r < m->rowCount(); ++r)
        names.append(m->Row(r).texts[kColName]);
    return names;
}

} // namespace

// Every slot shares one app and main window. Each slot switches the view, opens folders and
// restores sizes or sinks itself.
class MainWindowTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_programDir;
    QTemporaryDir m_plainDir; // an ordinary (not NTFS) folder
    std::unique_ptr<CZALApp> m_app;
    CZALDlg* m_dlg = nullptr;

private Q_SLOTS:
    // The message sink swallows texts, so no message box can block a slot. Individual slots
    // replace it for a while.
    void initTestCase()
    {
        // Mounted first, so that the address bar lists it.
        testsupport::sharedNtfsVolume();
        m_app = std::make_unique<CZALApp>(m_programDir.path());
        QVERIFY(m_app->InitInstance());
        m_dlg = m_app->mainWindow();
        m_dlg->SetMessageSink([](QMessageBox::Icon, const QString&) {});
        WaitIdle(m_dlg->BrowseList());
    }

    void cleanupTestCase() { m_app.reset(); }

    // Each listed row must have a type, a date, an owner, one of the three access words and "NTFS"
    // in its last column. The status bar counts both rows, and the non-NTFS indicator stays
    // hidden.
    void listingShowsSecurityColumns()
    {
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("listing"));
        Touch(folder + QStringLiteral("/a.txt"));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        WaitIdle(m_dlg->BrowseList());
        const MainListModel* m = m_dlg->BrowseList()->Model();
        QCOMPARE(m->rowCount(), 2);
        for (int r = 0; r < 2; ++r) {
            const ObjectRow& row = m->Row(r);
            QVERIFY(!row.texts[kColType].isEmpty());
            QVERIFY(!row.texts[kColDate].isEmpty());
            QVERIFY(
                QStringList({"Allowed", "Read Only", "Denied"}).contains(row.texts[kColAccess]));
            QVERIFY(!row.texts[kColOwner].isEmpty());
            QCOMPARE(row.texts[kColLast], QStringLiteral("NTFS"));
        }
        QTRY_COMPARE(m_dlg->StatusText(), QStringLiteral("Selected 0 / Total 2"));
        QVERIFY(m_dlg->NonNtfsIndicator()->isHidden());
    }

    // The owners are chosen so that owner order differs from name order. Ascending by name groups
    // the folder first: b, then a.txt and c.txt. A second click on Name reverses it to c.txt,
    // a.txt, b. Sorting by Owner ignores kind: Administrators (a.txt), Everyone (c.txt), Users
    // (b).
    void sortingGroupsByKindExceptByOwner()
    {
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("sorting"));
        Touch(folder + QStringLiteral("/a.txt"));
        Touch(folder + QStringLiteral("/c.txt"));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("b")));
        QVERIFY(TakeOwnership(folder + QStringLiteral("/b"), QStringLiteral("Users")));
        QVERIFY(TakeOwnership(folder + QStringLiteral("/a.txt"), QStringLiteral("Administrators")));
        QVERIFY(TakeOwnership(folder + QStringLiteral("/c.txt"), QStringLiteral("Everyone")));
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        CMainList* list = m_dlg->BrowseList();
        WaitIdle(list);
        MainListModel* m = list->Model();
        m->sort(kColName, Qt::AscendingOrder);
        QCOMPARE(Names(m), QStringList({"b", "a.txt", "c.txt"}));
        m->SortByHeader(kColName);
        QCOMPARE(Names(m), QStringList({"c.txt", "a.txt", "b"}));
        m->SortByHeader(kColOwner);
        QCOMPARE(Names(m), QStringList({"a.txt", "c.txt", "b"}));
        // Restores ascending name order, because the order is stored and later slots read rows by
        // index.
        m->sort(kColName, Qt::AscendingOrder); // leave the stored order as it was
    }

    void missingItemShowsAndRecovers()
    {
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("missing"));
        const QString file = folder + QStringLiteral("/gone.txt");
        Touch(file);
        m_dlg->SwitchView(CZALDlg::kEditMode);
        CMainList* list = m_dlg->EditList();
        list->ClearRows();
        list->AddPaths({file}, false);
        WaitIdle(list);
        QVERIFY(QFile::remove(file));
        m_dlg->Refresh();
        WaitIdle(list);
        const MainListModel* m = list->Model();
        QCOMPARE(m->Row(0).texts[kColAccess], QStringLiteral("???"));
        QCOMPARE(m->Row(0).texts[kColOwner], QStringLiteral("???"));
        QCOMPARE(m->Row(0).item.kind, -kKindFile);
        Touch(file);
        m_dlg->Refresh();
        WaitIdle(list);
        QCOMPARE(m->Row(0).item.kind, int(kKindFile));
        QVERIFY(m->Row(0).texts[kColOwner] != QStringLiteral("???"));
        QVERIFY(m->Row(0).texts[kColAccess] != QStringLiteral("???"));
    }

    void waitDialogOnlyAbove300Drops_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("300") << 300 << 0;
        QTest::newRow("301") << 301 << 1;
    }
    // Dropping 300 files opens no wait dialog, while 301 opens one. Every dropped row ends up in
    // the list and selected.
    void waitDialogOnlyAbove300Drops()
    {
        REQUIRE_NTFS();
        QFETCH(int, count);
        QFETCH(int, dialogs);
        const QString folder = testsupport::freshFolder(QStringLiteral("drop%1").arg(count));
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths.append(folder + QStringLiteral("/f%1").arg(i));
            Touch(paths.last());
        }
        m_dlg->SwitchView(CZALDlg::kEditMode);
        CMainList* list = m_dlg->EditList();
        list->ClearRows();
        QSignalSpy opened(list, &CMainList::waitDialogOpened);
        list->DropPaths(paths);
        WaitIdle(list);
        QCOMPARE(opened.count(), dialogs);
        QCOMPARE(list->Model()->rowCount(), count);
        QCOMPARE(list->SelectedCount(), count);
        list->ClearRows();
    }

    // The sink keeps the last message. It is replaced by a silent sink before any QCOMPARE, so a
    // failing compare cannot return with the sink still referring to the local string.
    void dropFromNonNtfsAddsNothing()
    {
        QString shown;
        m_dlg->SetMessageSink([&](QMessageBox::Icon, const QString& text) { shown = text; });
        const QString file = m_plainDir.filePath(QStringLiteral("plain.txt"));
        Touch(file);
        CMainList* list = m_dlg->EditList();
        list->ClearRows();
        list->DropPaths({file});
        WaitIdle(list);
        m_dlg->SetMessageSink([](QMessageBox::Icon, const QString&) {});
        QCOMPARE(list->Model()->rowCount(), 0);
        QCOMPARE(shown,
                 QStringLiteral("This operation only applies to objects in NTFS file systems."));
    }

    // One step up from the fresh folder reaches the volume's mount point. The next step reaches
    // the drives view, where there is no current folder, Back is disabled and the mount is listed.
    void goUpReachesRootThenDrives()
    {
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("up"));
        const QString mount = testsupport::sharedNtfsVolume()->mountPoint();
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        WaitIdle(m_dlg->BrowseList());
        QVERIFY(m_dlg->BackButton()->isEnabled());
        m_dlg->GoUp();
        WaitIdle(m_dlg->BrowseList());
        QCOMPARE(m_dlg->CurrentFolder(), mount);
        m_dlg->GoUp();
        WaitIdle(m_dlg->BrowseList());
        QCOMPARE(m_dlg->CurrentFolder(), QString());
        QVERIFY(!m_dlg->BackButton()->isEnabled());
        QCOMPARE(m_dlg->AddressBar()->currentIndex(), 1);
        QVERIFY(HasPath(m_dlg->BrowseList()->Model(), mount));
    }

    // Opening an ordinary folder after an NTFS one leaves exactly one Folder entry in the address
    // bar, preceded by a Drive entry other than the NTFS mount. The non-NTFS indicator shows there
    // and hides again in the drives view.
    void folderOfAnotherVolumeReplacesAddressEntry()
    {
        REQUIRE_NTFS();
        const QString ntfsFolder = testsupport::freshFolder(QStringLiteral("addr"));
        const QString mount = testsupport::sharedNtfsVolume()->mountPoint();
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(ntfsFolder);
        WaitIdle(m_dlg->BrowseList());
        m_dlg->OpenFolder(m_plainDir.path());
        WaitIdle(m_dlg->BrowseList());
        const QList<AddressEntry>& entries = m_dlg->AddressBarEntries().Entries();
        int folders = 0;
        for (const AddressEntry& e : entries)
            folders += e.kind == AddressEntry::Folder;
        QCOMPARE(folders, 1);
        const int selected = m_dlg->AddressBar()->currentIndex();
        QCOMPARE(entries.at(selected).path, m_plainDir.path());
        QCOMPARE(entries.at(selected - 1).kind, AddressEntry::Drive);
        QVERIFY(entries.at(selected - 1).path != mount);
        QVERIFY(!m_dlg->NonNtfsIndicator()->isHidden()); // an ordinary folder
        m_dlg->ShowDrives();
        WaitIdle(m_dlg->BrowseList());
        QVERIFY(m_dlg->NonNtfsIndicator()->isHidden());
    }

    // The file is created with no refresh call; the folder watch must list it within ten seconds.
    void fileCreatedOutsideAppears()
    {
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("watch"));
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        WaitIdle(m_dlg->BrowseList());
        QCOMPARE(m_dlg->BrowseList()->Model()->rowCount(), 0);
        Touch(folder + QStringLiteral("/new.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->BrowseList()->Model()->rowCount(), 1, 10000);
        WaitIdle(m_dlg->BrowseList());
    }

    // A volume mounted while the drives view is shown must appear in it. Releasing the volume
    // while a folder on it is open must return the window to the drives view, with Back disabled.
    void mountTableChangesReachTheWindow()
    {
        REQUIRE_NTFS();
        QString error;
        auto volume = testsupport::NtfsVolume::create(32, &error);
        QVERIFY2(volume, qPrintable(error));
        const QString mount = volume->mountPoint();
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->ShowDrives();
        // A volume mounted while the drives view is shown appears in it.
        QTRY_VERIFY_WITH_TIMEOUT(HasPath(m_dlg->BrowseList()->Model(), mount), 10000);
        WaitIdle(m_dlg->BrowseList());
        QVERIFY(QDir(mount).mkdir(QStringLiteral("open")));
        m_dlg->OpenFolder(mount + QStringLiteral("/open"));
        WaitIdle(m_dlg->BrowseList());
        // Unmounting the open folder's volume falls back to the drives view.
        volume.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_dlg->CurrentFolder(), QString(), 10000);
        QVERIFY(!m_dlg->BackButton()->isEnabled());
        WaitIdle(m_dlg->BrowseList());
    }

    // At 800 pixels, arrangement 0 shows captions on both Add and Allow. At 700, arrangement 1
    // drops the Add caption. At 560, arrangement 2 drops all captions and the separators. The last
    // row checks that widening brings arrangement 0 back.
    void toolbarArrangementByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("arrangement");
        QTest::addColumn<bool>("addCaption");
        QTest::addColumn<bool>("allowCaption");
        QTest::addColumn<bool>("separators");
        QTest::newRow("800") << 800 << 0 << true << true << true;
        QTest::newRow("700") << 700 << 1 << false << true << true;
        QTest::newRow("560") << 560 << 2 << false << false << false;
        QTest::newRow("back to 800") << 800 << 0 << true << true << true;
    }
    void toolbarArrangementByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, arrangement);
        QFETCH(bool, addCaption);
        QFETCH(bool, allowCaption);
        QFETCH(bool, separators);
        m_dlg->resize(width, 600);
        QCOMPARE(m_dlg->ToolbarArrangement(), arrangement);
        QCOMPARE(m_dlg->ToolbarButton(0)->WithText(), addCaption);
        QCOMPARE(m_dlg->ToolbarButton(1)->WithText(), allowCaption);
        QCOMPARE(!m_dlg->Separator(0)->isHidden(), separators);
        // In the narrowest arrangement the last button is square: its width equals the height of
        // button 0.
        if (arrangement == 2)
            QCOMPARE(m_dlg->ToolbarButton(5)->geometry().width(),
                     m_dlg->ToolbarButton(0)->geometry().height());
    }

    // No copy happens in this binary, so the indicator starts disabled. A single click reports its
    // path through the message sink, and a double click clears and disables it.
    void clipboardIndicatorClearsOnDoubleClick()
    {
        ui::CQORExButton* button = m_dlg->ClipboardIndicator();
        QVERIFY(!button->isEnabled());
        m_dlg->SetClipboardIndicator(QStringLiteral("/v/source.txt"));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("/v/source.txt"));
        QStringList shown;
        m_dlg->SetMessageSink([&](QMessageBox::Icon, const QString& text) { shown << text; });
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(shown, QStringList({"/v/source.txt"}));
        shown.clear();
        // A double click clears the indicator; its first click shows nothing.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseDClick(button, Qt::LeftButton);
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QString());
        // Waits past the double-click interval, so a delayed single-click message would have
        // arrived before the check.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        m_dlg->SetMessageSink([](QMessageBox::Icon, const QString&) {});
        QVERIFY(shown.isEmpty());
    }

    // A refresh or a view switch while rows are being added waits for the add.
    void fillsWaitForAnAdd_data()
    {
        QTest::addColumn<bool>("switchView");
        QTest::newRow("refresh") << false;
        QTest::newRow("view switch") << true;
    }
    // IsFilling right after AddPaths shows that 250 rows are still being added. A refresh or a
    // switch away and back during that add must still end with exactly 250 rows.
    void fillsWaitForAnAdd()
    {
        REQUIRE_NTFS();
        QFETCH(bool, switchView);
        const QString folder = testsupport::freshFolder(QStringLiteral("queue%1").arg(switchView));
        QStringList paths;
        for (int i = 0; i < 250; ++i) {
            paths.append(folder + QStringLiteral("/f%1").arg(i));
            Touch(paths.last());
        }
        m_dlg->SwitchView(CZALDlg::kEditMode);
        CMainList* list = m_dlg->EditList();
        list->ClearRows();
        list->AddPaths(paths, false);
        QVERIFY(list->IsFilling());
        if (switchView) {
            m_dlg->SwitchView(CZALDlg::kBrowseMode);
            m_dlg->SwitchView(CZALDlg::kEditMode);
        } else {
            m_dlg->Refresh();
        }
        WaitIdle(list);
        QCOMPARE(list->Model()->rowCount(), 250);
        list->ClearRows();
    }

    // Only entries created, deleted or renamed re-list the open folder; a descriptor written to
    // an entry does not (the selection stays).
    void folderWatchIgnoresDescriptorWrites_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("relisted");
        QTest::newRow("owner written") << "owner" << false;
        QTest::newRow("mode changed") << "chmod" << false;
        QTest::newRow("renamed") << "rename" << true;
        QTest::newRow("deleted") << "delete" << true;
    }
    // Taking ownership and changing the mode bits must not trigger a new listing within 400 ms,
    // and both selected rows stay selected. A rename or a delete must produce one finished fill
    // within ten seconds.
    void folderWatchIgnoresDescriptorWrites()
    {
        REQUIRE_NTFS();
        QFETCH(QString, change);
        QFETCH(bool, relisted);
        const QString folder = testsupport::freshFolder(QStringLiteral("w-") + change);
        const QString file = folder + QStringLiteral("/a.txt");
        Touch(file);
        Touch(folder + QStringLiteral("/b.txt"));
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        CMainList* list = m_dlg->BrowseList();
        WaitIdle(list);
        // Every row is selected, so a new listing would show up as a lost selection.
        list->selectAll();
        QSignalSpy listed(list, &CMainList::fillFinished);
        if (change == "owner")
            QVERIFY(TakeOwnership(file, QStringLiteral("SYSTEM")));
        else if (change == "chmod")
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        else if (change == "rename")
            QVERIFY(QFile::rename(file, folder + QStringLiteral("/c.txt")));
        else
            QVERIFY(QFile::remove(file));
        if (relisted) {
            QTRY_COMPARE_WITH_TIMEOUT(listed.count(), 1, 10000);
        } else {
            QTest::qWait(400);
            QCOMPARE(listed.count(), 0);
            QCOMPARE(list->SelectedCount(), 2);
        }
        WaitIdle(list);
    }

    // A volume mounted while a folder is open is in the drives view after going up.
    void drivesViewReadsTheVolumesAgain()
    {
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("up-mount"));
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        WaitIdle(m_dlg->BrowseList());
        QString error;
        auto volume = testsupport::NtfsVolume::create(32, &error);
        QVERIFY2(volume, qPrintable(error));
        // Waits while the folder is open, so the mount notice is handled before going up.
        QTest::qWait(200); // the mount table's notice arrives while the folder is open
        // From a fresh folder, two steps up reach the drives view, which must then list the new
        // mount.
        m_dlg->GoUp();
        m_dlg->GoUp();
        WaitIdle(m_dlg->BrowseList());
        QCOMPARE(m_dlg->CurrentFolder(), QString());
        QVERIFY(HasPath(m_dlg->BrowseList()->Model(), volume->mountPoint()));
        volume.reset();
        // Gives the unmount notice time to arrive before the next slot starts.
        QTest::qWait(200);
        WaitIdle(m_dlg->BrowseList());
    }

    // Only absolute paths and "~" go to a folder; anything else shows the open folder again.
    void typedFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened"); // empty: stays where it was
        QTest::newRow("relative") << "sub"
                                  << "";
        QTest::newRow("dot") << "."
                             << "";
        QTest::newRow("a file") << "FILE"
                                << "";
        QTest::newRow("absolute") << "ABS"
                                  << "ABS";
        QTest::newRow("absolute with a trailing slash") << "ABS/"
                                                        << "ABS";
        QTest::newRow("home") << "~" << QDir::homePath();
    }
    // ABS and FILE in the data are replaced with real paths under the ordinary folder. The working
    // directory is set to the open folder, so an accepted relative "sub" would resolve to a real
    // folder.
    void typedFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        const QString start = m_plainDir.path();
        QDir(start).mkdir(QStringLiteral("sub"));
        Touch(start + QStringLiteral("/file.txt"));
        const QString abs = start + QStringLiteral("/sub");
        typed.replace(QStringLiteral("ABS"), abs)
            .replace(QStringLiteral("FILE"), start + QStringLiteral("/file.txt"));
        opened.replace(QStringLiteral("ABS"), abs);
        // A relative path would be found from here.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(start);
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(start);
        WaitIdle(m_dlg->BrowseList());
        m_dlg->show();
        QApplication::setActiveWindow(m_dlg);
        QLineEdit* edit = m_dlg->AddressBar()->lineEdit();
        edit->setFocus();
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
        WaitIdle(m_dlg->BrowseList());
        // The working directory is restored before any QCOMPARE, because a failing compare returns
        // from the slot.
        QDir::setCurrent(cwd);
        QCOMPARE(m_dlg->CurrentFolder(), opened.isEmpty() ? start : opened);
        // A rejected entry puts the open folder's path back in the address bar text.
        if (opened.isEmpty())
            QCOMPARE(edit->text(), start);
        for (int r = 0; r < m_dlg->BrowseList()->Model()->rowCount(); ++r)
            QVERIFY(!m_dlg->BrowseList()->Model()->Row(r).texts[kColOwner].isEmpty());
        QVERIFY(m_dlg->isVisible());
    }

    // "Date created" is the creation time NTFS keeps, not the last write.
    void dateCreatedOnNtfs()
    {
        // utime moves the access and modification times far into the past. The Date column must
        // still start with today's date in yyyy-MM-dd form, which only the creation time gives.
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("crtime"));
        const QString file = folder + QStringLiteral("/old.txt");
        Touch(file);
        const utimbuf times{978307200, 978307200}; // 2001-01-01
        QCOMPARE(utime(QFile::encodeName(file).constData(), &times), 0);
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        WaitIdle(m_dlg->BrowseList());
        const QString date = m_dlg->BrowseList()->Model()->Row(0).texts[kColDate];
        QCOMPARE(date.left(10), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    }

    // Captions are whole whenever the window is wide enough for them.
    void toolbarCaptionsAreWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("1000") << 1000;
        QTest::newRow("700") << 700;
    }
    // Any button that shows a caption must be at least as wide as its size hint, and no button may
    // reach past the window's right edge.
    void toolbarCaptionsAreWhole()
    {
        QFETCH(int, width);
        m_dlg->resize(width, 600);
        for (int k = 0; k < 6; ++k) {
            ui::CQORExButton* b = m_dlg->ToolbarButton(k);
            if (b->WithText())
                QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
            QVERIFY(b->geometry().right() < m_dlg->width());
        }
        // At 760 pixels not every caption fits; the buttons still stay inside the window.
        m_dlg->resize(760, 600);
        QVERIFY(m_dlg->ToolbarButton(5)->geometry().right() < 760);
        // Restores the size the other slots expect.
        m_dlg->resize(1000, 700);
    }

    // In an ordinary folder the indicator is shown at its full hinted width. The status label,
    // found by matching the window's status text, must start to the right of it.
    void nonNtfsIndicatorIsWholeAndApart()
    {
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(m_plainDir.path());
        WaitIdle(m_dlg->BrowseList());
        ui::CQORExButton* indicator = m_dlg->NonNtfsIndicator();
        QVERIFY(!indicator->isHidden());
        QVERIFY(indicator->width() >= indicator->sizeHint().width());
        QLabel* status = nullptr;
        for (QLabel* l : m_dlg->findChildren<QLabel*>())
            if (l->text() == m_dlg->StatusText())
                status = l;
        QVERIFY(status);
        QVERIFY(status->geometry().left() > indicator->geometry().right());
    }

    // The focus row looks like any other row while nothing is selected.
    void focusRowWithoutSelectionIsNotHighlighted()
    {
        // Three rows, because the sampled row 2 must exist.
        REQUIRE_NTFS();
        const QString folder = testsupport::freshFolder(QStringLiteral("focusrow"));
        for (const char* name : {"a", "b", "c"})
            Touch(folder + QLatin1Char('/') + QLatin1String(name));
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        m_dlg->OpenFolder(folder);
        CMainList* list = m_dlg->BrowseList();
        WaitIdle(list);
        m_dlg->show();
        QApplication::setActiveWindow(m_dlg);
        list->setFocus();
        // Makes row 0 current with NoUpdate, so it has the focus but no selection.
        list->selectionModel()->setCurrentIndex(list->Model()->index(0, 0),
                                                QItemSelectionModel::NoUpdate);
        list->clearSelection();
        QCOMPARE(list->SelectedCount(), 0);
        const QImage image = list->viewport()->grab().toImage();
        const int rowHeight = CZALListCtrl::kRowHeight;
        // Sample the background between texts, away from the row edges.
        const int x = list->columnWidth(0) + list->columnWidth(1) - 8;
        for (int y : {rowHeight / 2 - 6, rowHeight / 2 + 6})
            QCOMPARE(image.pixelColor(x, y), image.pixelColor(x, 2 * rowHeight + y));
    }

    // Resizing to 100 by 100 must be held at 320 by 300 or more. The usual size is restored
    // afterwards.
    void minimumSize()
    {
        m_dlg->resize(100, 100);
        QVERIFY(m_dlg->width() >= 320);
        QVERIFY(m_dlg->height() >= 300);
        m_dlg->resize(1000, 700);
    }
};

// Creates the QApplication and runs the slots in declaration order.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
