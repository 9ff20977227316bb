// "Add bookmark" and the bookmark manager: what they write to the bookmark file, the index and
// the submenu names they leave behind, renaming, removing and every way of closing.
#include "zal/bookmarks/bookmark_dlg.h"
#include "zal/bookmarks/bookmark_index.h"
#include "zal/bookmarks/bookmark_list.h"
#include "zal/bookmarks/bookmark_manger_dlg.h"
#include "zal/ui/ui_environment.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zal::bookmarks;

namespace {

// Empty when the file is missing or unreadable, so a missing file compares like an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY returns only from this helper, so the calling test goes on after a recorded failure.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Three bookmarks in the on-disk form, with the count key spelled CONUT as the code uses it; each
// LENGTH is the byte size of its PATHS value, 6, 2 and 3.
const QByteArray kThree = "[INFO]\nCONUT=3\n"
                          "[0]\nMODE=0\nNAME=first\nPATHS=/a|/b|\nLENGTH=6\n"
                          "[1]\nMODE=2\nNAME=second\nPATHS=/c\nLENGTH=2\n"
                          "[2]\nMODE=1\nNAME=third\nPATHS=/d|\nLENGTH=3\n";

} // namespace

class BookmarkDialogsTest : public QObject
{
    Q_OBJECT
private:
    // One temporary folder for the whole test object, and every test reuses the same file name in
    // it.
    QTemporaryDir m_dir;
    QString File() const { return m_dir.filePath(QStringLiteral("Bookmark")); }

private Q_SLOTS:
    // Runs before every test: deleting the file and rebuilding the index makes each test start
    // with no bookmarks.
    void init()
    {
        QFile::remove(File());
        TheBookmarkIndex().SetFile(File());
        TheBookmarkIndex().Rebuild();
    }

    void addDialogAppendsABookmark_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QByteArray>("paths");
        // Modes 0 and 1 store each item path followed by a bar, and mode 2 stores the directory
        // alone; the prompt is the menu text with its trailing dots turned into a single period.
        QTest::newRow("selected items") << 0 << "Bookmark selected items..."
                                        << "Bookmark selected items." << QByteArray("/p/a|/p/b|");
        QTest::newRow("all items") << 1 << "Bookmark all items..."
                                   << "Bookmark all items." << QByteArray("/p/a|/p/b|");
        QTest::newRow("current directory") << 2 << "Bookmark Current Directory..."
                                           << "Bookmark Current Directory." << QByteArray("/p");
    }

    void addDialogAppendsABookmark()
    {
        QFETCH(int, mode);
        QFETCH(QString, menuText);
        QFETCH(QString, prompt);
        QFETCH(QByteArray, paths);
        // The fixed time makes the default name predictable: "Bookmark-" followed by that time as
        // date and time.
        CBookmarkDlg dlg(mode, QStringLiteral("/p"), nullptr,
                         QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
        dlg.SetMenuText(menuText);
        dlg.SetItemPaths({QStringLiteral("/p/a"), QStringLiteral("/p/b")});
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Add bookmark"));
        QCOMPARE(dlg.Prompt()->text(), prompt);
        QCOMPARE(dlg.NameEdit()->text(), QStringLiteral("Bookmark-2026-03-07 09:05:03"));
        dlg.show();
        QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // OK writes the file with a count of 1, and LENGTH is the byte size of PATHS: 10 for the
        // two item paths, 2 for "/p".
        QCOMPARE(ReadAll(File()), "[INFO]\nCONUT=1\n[0]\nMODE=" + QByteArray::number(mode) +
                                      "\nNAME=Bookmark-2026-03-07 09:05:03\nPATHS=" + paths +
                                      "\nLENGTH=" + QByteArray::number(paths.size()) + "\n");
        QCOMPARE(TheBookmarkIndex().Count(), 1);
        // OK also updates the submenu names kept in the UI environment.
        QCOMPARE(zal::ui::Environment().bookmarkNames,
                 QStringList{QStringLiteral("Bookmark-2026-03-07 09:05:03")});
    }

    void addDialogCancelWritesNothing()
    {
        CBookmarkDlg dlg(0, QString());
        dlg.show();
        // Escape rejects the dialog, and no file is created at all.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(File()));
    }

    void managerListsTheBookmarks()
    {
        WriteAll(File(), kThree);
        CBookmarkMangerDlg dlg;
        CBookmarkList* list = dlg.List();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Bookmark Manager"));
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->Name(0), QStringLiteral("first"));
        QCOMPARE(list->Mode(1), 2);
        QCOMPARE(list->StoredPaths(0), QStringLiteral("/a|/b|"));
        // Stored paths are shown with each bar turned into two spaces.
        QCOMPARE(list->DisplayPaths(0), QStringLiteral("/a  /b  "));
        // Remove stays disabled until a row is selected; the QTRY checks wait for the button to
        // follow the selection.
        QVERIFY(!dlg.RemoveButton()->isEnabled());
        dlg.show();
        list->topLevelItem(2)->setSelected(true);
        QTRY_VERIFY(dlg.RemoveButton()->isEnabled());
        list->clearSelection();
        QTRY_VERIFY(!dlg.RemoveButton()->isEnabled());
        dlg.reject();
    }

    void managerRemovesAndRenumbers_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("Close") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "closeBox";
    }

    void managerRemovesAndRenumbers()
    {
        QFETCH(QString, closing);
        WriteAll(File(), kThree);
        CBookmarkMangerDlg dlg;
        dlg.show();
        CBookmarkList* list = dlg.List();
        list->topLevelItem(1)->setSelected(true);
        QTRY_VERIFY(dlg.RemoveButton()->isEnabled());
        QTest::mouseClick(dlg.RemoveButton(), Qt::LeftButton);
        QCOMPARE(list->topLevelItemCount(), 2);
        // Removing changes only the list, and the file is rewritten when the dialog closes.
        QCOMPARE(ReadAll(File()), kThree); // not yet written
        // All three ways of closing are expected to save the same result.
        if (closing == u"button")
            QTest::mouseClick(dlg.CloseButton(), Qt::LeftButton);
        else if (closing == u"escape")
            QTest::keyClick(list, Qt::Key_Escape);
        else
            dlg.close();
        QVERIFY(!dlg.isVisible());
        // The count drops to 2 and the entries renumber, with third moving to [1] together with
        // its mode.
        QCOMPARE(ReadAll(File()), QByteArray("[INFO]\nCONUT=2\n"
                                             "[0]\nMODE=0\nNAME=first\nPATHS=/a|/b|\nLENGTH=6\n"
                                             "[1]\nMODE=1\nNAME=third\nPATHS=/d|\nLENGTH=3\n"
                                             "[2]\nMODE=1\nNAME=third\nPATHS=/d|\nLENGTH=3\n"));
        QCOMPARE(zal::ui::Environment().bookmarkNames,
                 (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
    }

    void managerRenamesInPlace()
    {
        WriteAll(File(), kThree);
        CBookmarkMangerDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CBookmarkList* list = dlg.List();
        list->setCurrentItem(list->topLevelItem(0));
        list->editItem(list->topLevelItem(0), 0);
        // The inline editor is found by its object name.
        auto* editor = list->findChild<QLineEdit*>(QStringLiteral("nameEditor"));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("renamed"));
        // Still editing when the dialog closes: what was typed is kept.
        QTest::mouseClick(dlg.CloseButton(), Qt::LeftButton);
        // The close saves the typed name into the first entry and into the submenu names.
        QVERIFY(ReadAll(File()).contains("[0]\nMODE=0\nNAME=renamed\n"));
        QCOMPARE(zal::ui::Environment().bookmarkNames.value(0), QStringLiteral("renamed"));
    }

    void managerCutsLongNamesAndPaths()
    {
        const QByteArray longName(300, 'n');
        WriteAll(File(), "[INFO]\nCONUT=1\n[0]\nMODE=2\nNAME=" + longName +
                             "\nPATHS=/aaaaaaaaaaaaaaaaaaaa\nLENGTH=2\n");
        CBookmarkMangerDlg dlg;
        // Names keep only their first 259 characters.
        QCOMPARE(dlg.List()->Name(0), QString::fromLatin1(longName.left(259)));
        // Stored paths are cut to 11 characters: the slash plus ten letters.
        QCOMPARE(dlg.List()->StoredPaths(0), QStringLiteral("/aaaaaaaaaa"));
        dlg.reject();
        // reject() also writes the file, with the cut values and LENGTH recomputed as 11 in place
        // of the stored 2.
        QCOMPARE(ReadAll(File()), "[INFO]\nCONUT=1\n[0]\nMODE=2\nNAME=" + longName.left(259) +
                                      "\nPATHS=/aaaaaaaaaa\nLENGTH=11\n");
    }

    void managerOnAMissingFileCreatesIt()
    {
        // No file exists here, because init removed it.
        CBookmarkMangerDlg dlg;
        QCOMPARE(dlg.List()->topLevelItemCount(), 0);
        dlg.reject();
        // Closing writes a file that holds only the header, with a count of 0.
        QCOMPARE(ReadAll(File()), QByteArray("[INFO]\nCONUT=0\n"));
        QVERIFY(zal::ui::Environment().bookmarkNames.isEmpty());
    }

    void managerLaysOutByItsSize()
    {
        CBookmarkMangerDlg dlg;
        dlg.resize(600, 400);
        dlg.show();
        // The list starts 15 px in from the top and left and reaches the right edge; its height
        // leaves 60 px below for the buttons (15 + 325 = 340 of 400).
        QCOMPARE(dlg.List()->geometry(), QRect(15, 15, 585, 325));
        // Close ends 15 px from the right edge (495 + 90 = 585), and Remove ends 20 px to its left
        // (340 + 135 = 475).
        QCOMPARE(dlg.CloseButton()->geometry(), QRect(495, 360, 90, 25));
        QCOMPARE(dlg.RemoveButton()->geometry(), QRect(340, 360, 135, 25));
        const QImage shot = dlg.grab().toImage();
        // The grab checks the colour painted at x 5, 60 px above the bottom edge, in the margin
        // left of the list.
        QCOMPARE(QColor(shot.pixel(5, 400 - 60)), QColor(200, 200, 200));
        dlg.reject();
    }
};

QTEST_MAIN(BookmarkDialogsTest)
#include "bookmark_dialogs_test.moc"
