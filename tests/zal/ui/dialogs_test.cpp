// The file-and-folder dialog's results and the About dialog's texts.
#include "zal/ui/about_dlg.h"
#include "zal/ui/file_and_folder_dialog.h"
#include "zal/ui/ui_environment.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace zal::ui;

namespace {

// A folder with two subfolders and two files; the file "0-first.txt" sorts before the folders by
// name, so "folders first" is visible in the result.
struct Folder
{
    // Removes itself and its contents when the fixture is destroyed.
    QTemporaryDir dir;
    Folder()
    {
        QDir(dir.path()).mkdir(QStringLiteral("alpha"));
        QDir(dir.path()).mkdir(QStringLiteral("beta"));
        // Opening for writing creates each file empty; a failed open ends the constructor early
        // through QVERIFY.
        for (const char* name : {"0-first.txt", "gamma.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
};

// Waits until the dialog's view lists the folder in its sorted order, then selects `names`.
void Select(CFileAndFolderDialog& dialog, const QStringList& names)
{
    // The model fills in the background, so the waits below hold off until all 4 entries are
    // listed and the folder "alpha" sorts first.
    QFileSystemModel* model = dialog.Model();
    const QModelIndex root = dialog.FolderView()->rootIndex();
    QTRY_COMPARE(model->rowCount(root), 4);
    QTRY_COMPARE(model->fileName(model->index(0, 0, root)), QStringLiteral("alpha"));
    for (const QString& name : names) {
        // Looks each name up by its full path in the dialog's current folder.
        const QModelIndex index = model->index(QDir(dialog.CurrentFolder()).filePath(name));
        QVERIFY2(index.isValid(), qPrintable(name));
        // Select adds to the selection, so several names can be picked in turn.
        dialog.FolderView()->selectionModel()->select(index, QItemSelectionModel::Select);
    }
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void fileDialogCaptionAndButton()
    {
        // An empty initial folder makes the dialog open in the home folder.
        CFileAndFolderDialog dialog{QString()};
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Files or Folders"));
        QCOMPARE(dialog.AddButton()->text(), QStringLiteral("Add"));
        QCOMPARE(dialog.CurrentFolder(), QDir::homePath()); // no initial folder
    }

    void fileDialogTakesTextsFromTheStringTable()
    {
        // The hook serves only id 182; its text is split at ';', with the second field as the
        // button text and the third as the caption.
        Environment().loadString = [](int id) {
            return id == 182 ? QStringLiteral("(B);Take;Pick Things;") : QString();
        };
        CFileAndFolderDialog dialog{QString()};
        // Cleared straight after construction, yet the texts stay, so the dialog reads them only
        // while being built; clearing also keeps the hook out of later tests.
        Environment().loadString = nullptr;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pick Things"));
        QCOMPARE(dialog.AddButton()->text(), QStringLiteral("Take"));
    }

    // Whatever the selection order, names come back folders first, then files, each group sorted
    // by name.
    void addReturnsFolderAndNames_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two folders and a file") << QStringList{"0-first.txt", "beta", "alpha"}
                                                << QStringList{"alpha", "beta", "0-first.txt"};
        QTest::newRow("a folder alone is a name") << QStringList{"beta"} << QStringList{"beta"};
        QTest::newRow("files only")
            << QStringList{"gamma.txt", "0-first.txt"} << QStringList{"0-first.txt", "gamma.txt"};
    }
    // Add must accept and hide the dialog, report the cleaned folder path, and leave the current
    // folder alone, since no folder was entered.
    void addReturnsFolderAndNames()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, names);
        Folder folder;
        CFileAndFolderDialog dialog(folder.dir.path());
        dialog.show();
        Select(dialog, selected);
        dialog.AddButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Folder(), QDir::cleanPath(folder.dir.path()));
        QCOMPARE(dialog.Names(), names);
        QCOMPARE(dialog.CurrentFolder(), QDir::cleanPath(folder.dir.path())); // never entered
    }

    // With nothing selected, Add neither closes the dialog nor fills the results.
    void addWithNothingSelectedStaysOpen()
    {
        Folder folder;
        CFileAndFolderDialog dialog(folder.dir.path());
        dialog.show();
        Select(dialog, {});
        dialog.AddButton()->click();
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.Names().isEmpty());
    }

    // Rejecting leaves Folder and Names empty even though "alpha" was selected.
    void cancelKeepsTheResults()
    {
        Folder folder;
        CFileAndFolderDialog dialog(folder.dir.path());
        dialog.show();
        Select(dialog, {"alpha"});
        dialog.reject();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.Folder().isEmpty());
        QVERIFY(dialog.Names().isEmpty());
    }

    // A double-click on a folder enters it and keeps the dialog open; OpenFolder goes back, and a
    // double-click on a file accepts with just that file.
    void doubleClickOpensFoldersAndTakesFiles()
    {
        Folder folder;
        CFileAndFolderDialog dialog(folder.dir.path());
        dialog.show();
        Select(dialog, {});
        // The view is cast to QListView so the test can emit doubleClicked directly.
        auto* view = qobject_cast<QListView*>(dialog.FolderView());
        QFileSystemModel* model = dialog.Model();

        emit view->doubleClicked(model->index(folder.dir.filePath(QStringLiteral("alpha"))));
        QCOMPARE(dialog.CurrentFolder(), QDir::cleanPath(folder.dir.filePath("alpha")));
        QVERIFY(dialog.isVisible());

        QVERIFY(dialog.OpenFolder(folder.dir.path()));
        Select(dialog, {});
        emit view->doubleClicked(model->index(folder.dir.filePath(QStringLiteral("gamma.txt"))));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Folder(), QDir::cleanPath(folder.dir.path()));
        QCOMPARE(dialog.Names(), QStringList{"gamma.txt"});
    }

    void aboutVersionLine()
    {
        // Expects the version, three spaces, then a build stamp in parentheses as month
        // abbreviation, day padded with a space, year and time.
        static const QRegularExpression form(QStringLiteral(
            R"(^Version 1\.3\.0\.129   \( [A-Z][a-z]{2} [ \d]\d \d{4} \d\d:\d\d:\d\d \)$)"));
        QVERIFY2(form.match(CAboutDlg::VersionLine()).hasMatch(),
                 qPrintable(CAboutDlg::VersionLine()));
    }

    void aboutCaptionAndLinks()
    {
        // Each of the 3 link ids must give a label whose visible text matches its caption and
        // whose markup holds an https link.
        CAboutDlg about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Velmora"));
        const struct
        {
            CAboutDlg::ControlId id;
            const char* text;
        } links[] = {{CAboutDlg::kIdHomePage, "Home page"},
                     {CAboutDlg::kIdFeedback, "Questions & suggestions"},
                     {CAboutDlg::kIdDonate, "Donate"}};
        for (const auto& link : links) {
            QLabel* label = about.Link(link.id);
            QVERIFY(label);
            // Rendering the label's HTML into a document strips the markup, leaving only the
            // visible text to compare.
            QTextDocument doc;
            doc.setHtml(label->text());
            QCOMPARE(doc.toPlainText(), QString::fromUtf8(link.text));
            QVERIFY(label->text().contains(QLatin1String("https://")));
        }
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
