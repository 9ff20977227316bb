// The main window's bookmark and update commands: adding a bookmark of the selection, opening
// bookmarks of items and of a folder, and the update check's message and download page.
#include "loopback_http_server.h"
#include "tests/zal/app/app_test_helpers.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/bookmarks/bookmark_dlg.h"
#include "zal/bookmarks/bookmark_index.h"
#include "zal/bookmarks/bookmark_manger_dlg.h"
#include "zal/ui/ui_environment.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zal;

using testapp::OnModal;
using testapp::WaitIdle;

namespace {

// Returns an empty array when the file cannot be opened, so a missing bookmark file compares equal
// to no content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates and rewrites the file. A failed open is recorded as a test failure and returns from
// this helper only.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Lists the paths of the model's rows in row order.
QStringList Paths(const MainListModel* model)
{
    QStringList paths;
    for (const ObjectRow& row : model->Rows())
        paths.append(row.item.path);
    return paths;
}

// Finds the update message by object name among visible top-level windows. The message is shown
// non-modal, so activeModalWidget would not return it.
QMessageBox* UpdateMessage()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"updateMessage" && w->isVisible())
            return qobject_cast<QMessageBox*>(w);
    return nullptr;
}

} // namespace

// One application instance serves all slots. The Bookmark file in the program folder is written
// before start-up so the first load sees one bookmark, and http URLs the application opens are
// caught in m_opened.
class BookmarkCommandsTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_programDir;
    QTemporaryDir m_items;
    std::unique_ptr<CZALApp> m_app;
    CZALDlg* m_dlg = nullptr;
    QList<QUrl> m_opened;

    QString BookmarkFile() const { return m_app->paths().bookmarkFile; }
    QString Item(const char* name) const { return m_items.filePath(QString::fromLatin1(name)); }

    // Rewrites the bookmark file and rebuilds the index, so the next command sees the new text.
    void UseBookmarks(const QByteArray& text)
    {
        WriteAll(BookmarkFile(), text);
        bookmarks::TheBookmarkIndex().Rebuild();
    }

    // Clears the edit list before adding, so rows left by an earlier slot cannot enter the
    // comparison.
    void FillEditList(const QStringList& paths)
    {
        m_dlg->SwitchView(CZALDlg::kEditMode);
        m_dlg->EditList()->ClearRows();
        m_dlg->EditList()->AddPaths(paths, false);
        WaitIdle(m_dlg->EditList());
    }

public Q_SLOTS:
    // initTestCase registers this as the http URL handler. QDesktopServices invokes it by name, so
    // it has to stay a slot.
    void openUrl(const QUrl& url) { m_opened.append(url); }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* name : {"x.txt", "y.txt", "z.txt"}) {
            QFile f(Item(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The first bookmark is found at start-up.
        WriteAll(m_programDir.filePath(QStringLiteral("Bookmark")),
                 "[INFO]\nCONUT=1\n[0]\nMODE=2\nNAME=start\nPATHS=/\nLENGTH=1\n");
        m_app = std::make_unique<CZALApp>(m_programDir.path());
        QVERIFY(m_app->InitInstance());
        m_dlg = m_app->mainWindow();
        m_dlg->SetMessageSink([](QMessageBox::Icon, const QString&) {});
        WaitIdle(m_dlg->BrowseList());
        QCOMPARE(ui::Environment().bookmarkNames, QStringList{QStringLiteral("start")});
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        m_app.reset();
    }

    void bookmarksTheSelection()
    {
        // Removing the file first means the written file holds only the new bookmark, numbered 0.
        QFile::remove(BookmarkFile());
        FillEditList({Item("x.txt"), Item("y.txt"), Item("z.txt")});
        CMainList* list = m_dlg->EditList();
        // Rows 2 and 0 are selected in that order, yet PATHS lists x.txt before z.txt: the
        // bookmark follows row order, each path ends with '|', and LENGTH is the character count
        // of PATHS.
        for (int row : {2, 0})
            list->selectionModel()->select(list->Model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The dialog opened for a selection of items is expected in mode 0, which matches MODE=0
        // in the written file.
        OnModal<bookmarks::CBookmarkDlg>([](bookmarks::CBookmarkDlg* dlg) {
            QCOMPARE(dlg->Mode(), 0);
            dlg->NameEdit()->setText(QStringLiteral("two"));
            dlg->accept();
        });
        m_dlg->OnBookmarkItems(0, QStringLiteral("Bookmark selected items..."));
        const QString paths = Item("x.txt") + u'|' + Item("z.txt") + u'|';
        QCOMPARE(QString::fromUtf8(ReadAll(BookmarkFile())),
                 QStringLiteral("[INFO]\nCONUT=1\n[0]\nMODE=0\nNAME=two\nPATHS=%1\nLENGTH=%2\n")
                     .arg(paths)
                     .arg(paths.size()));
        QCOMPARE(ui::Environment().bookmarkNames, QStringList{QStringLiteral("two")});
    }

    void managerClosesThroughTheWindow()
    {
        UseBookmarks("[INFO]\nCONUT=1\n[0]\nMODE=2\nNAME=a\nPATHS=/\nLENGTH=1\n");
        // Escape closes the manager without changes, so the file must still hold exactly the bytes
        // written above.
        OnModal<bookmarks::CBookmarkMangerDlg>(
            [](bookmarks::CBookmarkMangerDlg* dlg) { QTest::keyClick(dlg, Qt::Key_Escape); });
        m_dlg->OnBookmarkManager();
        QCOMPARE(ReadAll(BookmarkFile()),
                 QByteArray("[INFO]\nCONUT=1\n[0]\nMODE=2\nNAME=a\nPATHS=/\nLENGTH=1\n"));
    }

    void opensItemsInEditMode_data()
    {
        QTest::addColumn<QString>("paths");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("two items in order") << Item("y.txt") + u'|' + Item("x.txt") + u'|'
                                            << QStringList{Item("y.txt"), Item("x.txt")};
        QTest::newRow("empty selection") << QString() << QStringList();
        // Reading stops at the first empty piece between separators, so z.txt||x.txt| yields only
        // z.txt.
        QTest::newRow("up to the first empty piece")
            << Item("z.txt") + QStringLiteral("||") + Item("x.txt") + u'|'
            << QStringList{Item("z.txt")};
        // Paths are listed without checking that they exist.
        QTest::newRow("a missing item is still listed")
            << Item("gone.txt") + u'|' << QStringList{Item("gone.txt")};
    }

    void opensItemsInEditMode()
    {
        QFETCH(QString, paths);
        QFETCH(QStringList, rows);
        // The test starts from a different row and from browse view, so it can see that opening
        // the bookmark both replaces the rows and switches to edit mode.
        FillEditList({Item("z.txt")});
        m_dlg->SwitchView(CZALDlg::kBrowseMode);
        // LENGTH is the length of PATHS for each data row, which is 0 for the empty selection.
        UseBookmarks(QStringLiteral("[INFO]\nCONUT=1\n[0]\nMODE=0\nNAME=n\nPATHS=%1\nLENGTH=%2\n")
                         .arg(paths)
                         .arg(paths.size())
                         .toUtf8());
        m_dlg->OnOpenBookmark(0);
        WaitIdle(m_dlg->EditList());
        QCOMPARE(m_dlg->ViewModeShown(), int(CZALDlg::kEditMode));
        QCOMPARE(m_dlg->CurrentList(), m_dlg->EditList());
        QCOMPARE(Paths(m_dlg->EditList()->Model()), rows);
    }

    void opensAFolderInBrowseMode()
    {
        m_dlg->SwitchView(CZALDlg::kEditMode);
        // Bookmark 1 has MODE=2 and a PATHS that names the items folder, so opening it browses
        // that folder instead of listing items.
        UseBookmarks("[INFO]\nCONUT=2\n[0]\nMODE=0\nNAME=n\nPATHS=\nLENGTH=0\n[1]\nMODE=2\n"
                     "NAME=folder\nPATHS=" +
                     m_items.path().toUtf8() +
                     "\nLENGTH=" + QByteArray::number(m_items.path().size()) + "\n");
        m_dlg->OnOpenBookmark(1);
        WaitIdle(m_dlg->BrowseList());
        QCOMPARE(m_dlg->ViewModeShown(), int(CZALDlg::kBrowseMode));
        QCOMPARE(m_dlg->CurrentFolder(), m_items.path());
        QStringList listed = Paths(m_dlg->BrowseList()->Model());
        // Browse order is not under test, so the names are sorted before comparing.
        listed.sort();
        QCOMPARE(listed, (QStringList{Item("x.txt"), Item("y.txt"), Item("z.txt")}));
    }

    void ignoresNumbersOutsideTheIndex()
    {
        // Section 1 exists but CONUT says there is one bookmark.
        UseBookmarks("[INFO]\nCONUT=1\n[0]\nMODE=0\nNAME=n\nPATHS=\nLENGTH=0\n[1]\nMODE=2\n"
                     "NAME=stale\nPATHS=/\nLENGTH=1\n");
        FillEditList({Item("x.txt")});
        // Numbers at or past CONUT, and negative numbers, are ignored: the view and the rows stay
        // as FillEditList left them.
        for (int n : {1, 5, -1})
            m_dlg->OnOpenBookmark(n);
        QCOMPARE(m_dlg->ViewModeShown(), int(CZALDlg::kEditMode));
        QCOMPARE(Paths(m_dlg->EditList()->Model()), QStringList{Item("x.txt")});
    }

    void updateCheckOffersTheDownloadPage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("newer");
        // Info's ';'-separated parts become separate lines of the message, as the expected text
        // for the newer row shows.
        QTest::newRow("newer") << QByteArray("[VER]\nNew=1.3.0.130\nInfo=a;b\n") << true;
        QTest::newRow("not newer") << QByteArray("[VER]\nNew=1.3.0.129\n") << false;
    }

    void updateCheckOffersTheDownloadPage()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, newer);
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        // The server answers only the update file's path, and the settings file points the update
        // check at the server; the URL handler catches the download page that the Yes button
        // opens.
        server.SetAnswer("/software/zal/zalupdate.tmp", {200, file, true});
        WriteAll(m_app->paths().settingsFile, "[UPDATE]\nUrl=" + server.BaseUrl().toUtf8() + "/\n");
        m_opened.clear();
        m_dlg->OnCheckForUpdates();
        QTRY_VERIFY(UpdateMessage() != nullptr);
        QMessageBox* box = UpdateMessage();
        QCOMPARE(box->windowTitle(), QStringLiteral("Velmora"));
        QVERIFY(!box->isModal()); // the main window stays usable
        // A newer version asks a question and, on Yes, opens main.html under the same base URL.
        // Otherwise an information box closes on Ok and opens nothing, which is checked after a
        // short wait because there is no event to await.
        if (newer) {
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->text(), QStringLiteral("A new version of  Velmora (1.3.0.130) is "
                                                 "available.\n\na\nb\n\nDo you want to download "
                                                 "it?"));
            box->button(QMessageBox::Yes)->click();
            QTRY_COMPARE(m_opened.size(), 1);
            QCOMPARE(m_opened[0].toString(),
                     server.BaseUrl() + QStringLiteral("/software/zal/main.html"));
        } else {
            QCOMPARE(box->icon(), QMessageBox::Information);
            QCOMPARE(box->text(),
                     QStringLiteral("There is no new version available at this time!"));
            box->button(QMessageBox::Ok)->click();
            QTest::qWait(50);
            QVERIFY(m_opened.isEmpty());
        }
        // The box is expected to close and leave the top-level windows once a button is clicked.
        QTRY_VERIFY(UpdateMessage() == nullptr);
    }
};

QTEST_MAIN(BookmarkCommandsTest)
#include "bookmark_commands_test.moc"
