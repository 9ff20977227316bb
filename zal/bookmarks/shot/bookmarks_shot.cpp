// Renders the bookmark dialogs to PNG files for review:
//
//   zal_bookmarks_shot <output folder> [style]
//
// style "windows" gives the classic look (visual styles off), any other Qt style the themed one.
#include "zal/bookmarks/bookmark_dlg.h"
#include "zal/bookmarks/bookmark_index.h"
#include "zal/bookmarks/bookmark_list.h"
#include "zal/bookmarks/bookmark_manger_dlg.h"
#include "zal/ui/ui_environment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace zal;
using namespace zal::bookmarks;

namespace {

// Pumps events for about ms milliseconds in 10 ms steps so shown widgets lay out and paint before
// a grab; an ms below 10 pumps nothing.
void Settle(int ms = 150)
{
    for (int i = 0; i < ms / 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// Grabs the widget as drawn into a PNG named name inside folder, printing the written path to
// stdout or an error to stderr.
bool Save(QWidget* window, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Exit code 2 means a missing output folder; 1 means the sample file or a picture could not be
    // written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: zal_bookmarks_shot <output folder> [style]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    if (argc > 2)
        QApplication::setStyle(QStyleFactory::create(QString::fromLocal8Bit(argv[2])));
    // compare returns 0 only for "windows" in any letter case, so the theme is off just for that
    // style and stays on when no style is given.
    ui::Environment().themeActive =
        argc <= 2 || QString::fromLocal8Bit(argv[2]).compare(u"windows", Qt::CaseInsensitive);

    // The sample bookmark file lives in a temporary folder that is removed when dir goes out of
    // scope at the end of main.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Bookmark"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        const QByteArray longName = "A bookmark with a very long name that goes on and on, "
                                    "well past the right edge of the list " +
                                    QByteArray(200, 'x');
        const QByteArray many = "/mnt/data/Projects/report-2026.odt|/mnt/data/Projects/plans|"
                                "/mnt/data/Shared/budget.ods|/mnt/data/Shared/minutes "
                                "2026-11.txt|/mnt/data/Archive|";
        // Four sections: a long list of paths, one folder, an overlong name, and a non-ASCII name
        // with no paths; each LENGTH is the byte count of its PATHS value, for example 16 for
        // /mnt/data/Shared.
        f.write("[INFO]\nCONUT=4\n"
                "[0]\nMODE=0\nNAME=Bookmark-2026-12-15 10:42:07\nPATHS=" +
                many + "\nLENGTH=" + QByteArray::number(many.size()) +
                "\n"
                "[1]\nMODE=2\nNAME=Shared folder\nPATHS=/mnt/data/Shared\nLENGTH=16\n"
                "[2]\nMODE=1\nNAME=" +
                longName + "\nPATHS=/mnt/data/a.txt|/mnt/data/b.txt|\nLENGTH=32\n" +
                "[3]\nMODE=0\nNAME=\xe6\x9b\xb8\xe7\xb1\xa4 Chinese name\nPATHS=\nLENGTH=0\n");
    }
    // The index is pointed at the sample and rebuilt before either dialog reads it.
    TheBookmarkIndex().SetFile(file);
    TheBookmarkIndex().Rebuild();

    bool ok = true;
    {
        CBookmarkDlg add(kModeSelectedItems, QStringLiteral("/mnt/data"));
        add.SetMenuText(QStringLiteral("Bookmark selected items..."));
        add.show();
        Settle();
        ok &= Save(&add, out, QStringLiteral("add_bookmark.png"));
        add.hide();
    }
    {
        CBookmarkMangerDlg manager;
        manager.show();
        // Selecting row 1 shows the selection colours, and the posted message handled during
        // Settle enables Remove for the first picture.
        manager.List()->topLevelItem(1)->setSelected(true);
        Settle();
        ok &= Save(&manager, out, QStringLiteral("bookmark_manager.png"));

        // Shrinking to three quarters shows how the long name and paths are elided.
        manager.resize(manager.width() * 3 / 4, manager.height() * 3 / 4);
        manager.List()->setCurrentItem(manager.List()->topLevelItem(0));
        // Opens the delegate's framed name editor on row 0 for the renaming picture.
        manager.List()->editItem(manager.List()->topLevelItem(0), 0);
        Settle();
        ok &= Save(&manager, out, QStringLiteral("bookmark_manager_small_renaming.png"));
        // Ends the open edit before the dialog is hidden and destroyed.
        manager.List()->CommitEdit();
        // Not saved: the review must leave nothing behind but the pictures.
        manager.hide();
    }
    return ok ? 0 : 1;
}
