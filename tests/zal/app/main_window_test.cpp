// The main window on a real NTFS volume and an ordinary folder: listings, sorting, missing items,
// the wait dialog, navigation, the folder watch, the toolbar by width and the NTFS indicator.
#include "tests/support/ntfs_volume.h"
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
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zal;

#define REQUIRE_NTFS()                                                                             \
    do {                                                                                           \
        if (testsupport::sharedNtfsVolume() == nullptr) {                                          \
            const QString why = testsupport::ntfsUnavailableReason();                              \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL(qPrintable(QStringLiteral("NTFS test volume unavailable in CI: ") + why));   \
            QSKIP(qPrintable(QStringLiteral("NTFS test volume unavailable: ") + why));             \
        }                                                                                          \
    } while (0)

namespace {

void Touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

bool HasPath(const MainListModel* m, const QString& path)
{
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->Row(r).item.path == path)
            return true;
    return false;
}

QStringList Names(const MainListModel* m)
{
    QStringList names;
    for (int r = 0; r < m->rowCount(); ++r)
        names.append(m->Row(r).texts[kColName]);
    return names;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_programDir;
    QTemporaryDir m_plainDir; // an ordinary (not NTFS) folder
    std::unique_ptr<CZALApp> m_app;
    CZALDlg* m_dlg = nullptr;

    void WaitIdle(CMainList* list) { QTRY_VERIFY_WITH_TIMEOUT(!list->IsFilling(), 20000); }

private Q_SLOTS:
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
        if (arrangement == 2)
            QCOMPARE(m_dlg->ToolbarButton(5)->geometry().width(),
                     m_dlg->ToolbarButton(0)->geometry().height());
    }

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
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        m_dlg->SetMessageSink([](QMessageBox::Icon, const QString&) {});
        QVERIFY(shown.isEmpty());
    }

    void minimumSize()
    {
        m_dlg->resize(100, 100);
        QVERIFY(m_dlg->width() >= 320);
        QVERIFY(m_dlg->height() >= 300);
        m_dlg->resize(1000, 700);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
