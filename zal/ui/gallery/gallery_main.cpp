// Renders ZAL's controls to PNG files so that their looks can be reviewed:
//
//   zal_ui_gallery <output folder> [style]
//
// style "windows" gives the classic look (visual styles off), any other Qt style the themed one.
#include "zal/bulk/working_tip_dlg.h"
#include "zal/res/menu_158.h"
#include "zal/ui/about_dlg.h"
#include "zal/ui/file_and_folder_dialog.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/qor_ex_button.h"
#include "zal/ui/qor_progress_ctrl.h"
#include "zal/ui/show_popup_menu.h"
#include "zal/ui/ui_environment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <QVBoxLayout>
#include <cstdio>

using namespace zal;
using namespace zal::ui;

namespace {

QString g_out;

// Lets queued paints, popups and model loading run by processing events every 10 ms. The default
// 150 ms gives 15 rounds, and values under 10 give none.
void Settle(int ms = 150)
{
    for (int i = 0; i < ms / 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

void Save(const QPixmap& pixmap, const QString& name)
{
    const QString path = QDir(g_out).filePath(name);
    // Written paths go to stdout and failures to stderr; a failure does not stop the run.
    if (pixmap.save(path))
        std::printf("%s\n", qPrintable(path));
    else
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Pictures side by side on a light sheet, each with a caption.
QPixmap Sheet(const QList<QPair<QString, QPixmap>>& items, int columns)
{
    const int pad = 12;
    const int caption = 18;
    // Every cell is as large as the largest picture, so pictures line up on a grid.
    int cellW = 0;
    int cellH = 0;
    for (const auto& [title, picture] : items) {
        cellW = qMax(cellW, picture.width());
        cellH = qMax(cellH, picture.height());
    }
    // Rows are rounded up: 5 items in 3 columns make 2 rows.
    const int rows = (int(items.size()) + columns - 1) / columns;
    // One pad before the first cell and after each cell in both directions, plus a caption strip
    // above each picture.
    QPixmap sheet(pad + columns * (cellW + pad), pad + rows * (cellH + caption + pad));
    sheet.fill(QColor(0xE4, 0xE7, 0xEB));
    QPainter p(&sheet);
    for (int i = 0; i < items.size(); ++i) {
        const int x = pad + (i % columns) * (cellW + pad);
        const int y = pad + (i / columns) * (cellH + caption + pad);
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRect(x, y, cellW, caption), Qt::AlignLeft | Qt::AlignVCenter, items[i].first);
        p.drawPixmap(x, y + caption, items[i].second);
    }
    return sheet;
}

QPixmap Buttons()
{
    QList<QPair<QString, QPixmap>> shots;
    const struct
    {
        int png;
        int size;
        bool text;
        const char* label;
        int w, h;
    } kinds[] = {{130, 30, true, "Add Files or Folders", 190, 44},
                 {132, 30, true, "Allow Access", 190, 44},
                 {159, 30, true, "Change Owner", 190, 44},
                 {149, 16, false, "+", 34, 30},
                 {179, 16, true, "Non-NTFS Volume", 125, 25},
                 {9999, 30, true, "Missing image", 190, 44}};
    // Six kinds times three looks give 18 shots; with 3 columns each sheet row shows one kind as
    // normal, hot and disabled.
    for (const auto& kind : kinds) {
        for (int look = 0; look < 3; ++look) {
            auto* button = new CQORExButton(QString::fromLatin1(kind.label));
            button->SetPngIcon(kind.png, kind.size, kind.text);
            button->resize(kind.w, kind.h);
            if (look == 1) {
                // A synthetic enter event makes the button draw its hot look without a real
                // cursor.
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                QApplication::sendEvent(button, &enter);
            }
            button->setEnabled(look != 2);
            static const char* names[] = {"normal", "hot", "disabled"};
            shots.append({QString::fromLatin1(names[look]), button->grab()});
            // Each button is grabbed and deleted before the next, so no widget is left over.
            delete button;
        }
    }
    return Sheet(shots, 3);
}

QPixmap ProgressBars()
{
    QList<QPair<QString, QPixmap>> shots;
    for (int frame = 0; frame < 3; ++frame) {
        CQORProgressCtrl bar;
        bar.resize(435, 22);
        bar.SetMarquee(true);
        // Marquee bars tick 10, 27 and 44 times, so the three frames show different offsets, and
        // the caption prints the offset reached.
        for (int t = 0; t < 10 + frame * 17; ++t)
            bar.Tick();
        shots.append({QStringLiteral("marquee, offset %1").arg(bar.Offset()), bar.grab()});
    }
    for (float pos : {35.0f, 70.0f, 100.0f}) {
        CQORProgressCtrl bar;
        bar.resize(435, 22);
        bar.SetMarquee(false);
        bar.SetPos(pos);
        // Twenty ticks give a filling bar time to move towards its position before the grab.
        for (int t = 0; t < 20; ++t)
            bar.Tick();
        shots.append({QStringLiteral("filling, position %1").arg(pos), bar.grab()});
    }
    return Sheet(shots, 1);
}

// Opens popup `position` with `prepare` applied and `active` hovered, and grabs it (and the
// submenu of `openSub`, when given).
QPixmap MenuShot(int position, int activePos, const std::function<void(CPNGMenu&, QMenu*)>& prep,
                 int openSub = -1)
{
    CPNGMenu menu;
    menu.LoadMenu(res::kMenuResourceMain);
    menu.SetItemHeight(24);
    menu.SetIconSize(16);
    QMenu* popup = PreparePopup(menu, position);
    // The prepare step runs before the popup is shown, so checks and disabled states are drawn in
    // the first paint.
    if (prep)
        prep(menu, popup);
    popup->popup(QPoint(40, 40));
    Settle();
    QMenu* sub = nullptr;
    // When openSub is given, the hovered item is that one and activePos is not used. Its submenu
    // opens at the item's top-right corner. An item without a submenu is only hovered.
    if (openSub >= 0) {
        QAction* item = CPNGMenu::ItemAt(popup, openSub);
        sub = item ? item->menu() : nullptr;
        popup->setActiveAction(item);
        if (sub) {
            sub->popup(popup->mapToGlobal(popup->actionGeometry(item).topRight()));
            Settle();
        }
    } else {
        popup->setActiveAction(CPNGMenu::ItemAt(popup, activePos));
    }
    Settle();
    QPixmap main = popup->grab();
    if (sub) {
        const QPixmap second = sub->grab();
        // The submenu is drawn 4 pixels into the main menu's right edge, level with its item, and
        // the picture is tall enough for whichever reaches lower.
        QPixmap both(
            main.width() + second.width() - 4,
            qMax(main.height(),
                 popup->actionGeometry(CPNGMenu::ItemAt(popup, openSub)).top() + second.height()));
        both.fill(Qt::transparent);
        QPainter p(&both);
        p.drawPixmap(0, 0, main);
        p.drawPixmap(main.width() - 4,
                     popup->actionGeometry(CPNGMenu::ItemAt(popup, openSub)).top(), second);
        p.end();
        main = both;
        sub->hide();
    }
    popup->hide();
    return main;
}

QPixmap Menus()
{
    // Set before any menu is built, so the user name and the two bookmark names appear in the
    // menus grabbed below.
    Environment().currentUserName = QStringLiteral("alice");
    Environment().bookmarkNames = {QStringLiteral("Project folders"),
                                   QStringLiteral("Shared & public")};
    QList<QPair<QString, QPixmap>> shots;
    shots.append({QStringLiteral("main menu (popup 0), Bookmarks open"),
                  MenuShot(
                      res::kPopupMain, 0,
                      [](CPNGMenu& m, QMenu* p) {
                          m.CheckRadioItem(p, res::kCmdEditMode, res::kCmdBrowseMode,
                                           res::kCmdBrowseMode);
                          CPNGMenu::FindCommand(p, res::kCmdAddItems)->setEnabled(false);
                      },
                      5)});
    {
        // The inner "Bookmarks" submenu with the bookmark items.
        CPNGMenu menu;
        menu.LoadMenu(res::kMenuResourceMain);
        menu.SetItemHeight(24);
        menu.SetIconSize(16);
        QMenu* popup = PreparePopup(menu, res::kPopupMain);
        QAction* first = CPNGMenu::FindCommand(popup, res::kCmdBookmarkFirst);
        // The bookmark submenu is found as the parent menu of its first bookmark command. If that
        // command is missing, this shot is skipped.
        auto* inner = first ? qobject_cast<QMenu*>(first->parent()) : nullptr;
        if (inner) {
            inner->popup(QPoint(40, 40));
            inner->setActiveAction(CPNGMenu::ItemAt(inner, 1));
            Settle();
            shots.append({QStringLiteral("bookmark items (PNG 180)"), inner->grab()});
            inner->hide();
        }
    }
    shots.append({QStringLiteral("main menu, hot item"), MenuShot(res::kPopupMain, 8, {})});
    shots.append(
        {QStringLiteral("item popup (popup 1), nothing selected"),
         MenuShot(res::kPopupMainList, 4, [](CPNGMenu& m, QMenu* p) {
             // These commands and item 2 are disabled to show the popup as it looks with nothing
             // selected.
             for (int id : {res::kCmdAdvanced, res::kCmdCopySecurity, res::kCmdPasteSecurity,
                            res::kCmdInheritance, res::kCmdReplaceChildren, res::kCmdOpen,
                            res::kCmdRemoveFromList, res::kCmdProperties})
                 CPNGMenu::FindCommand(p, id)->setEnabled(false);
             CPNGMenu::ItemAt(p, 2)->setEnabled(false);
             m.CheckRadioItem(p, res::kCmdEditMode, res::kCmdBrowseMode, res::kCmdEditMode);
         })});
    shots.append({QStringLiteral("trustee popup (popup 2)"), MenuShot(res::kPopupTrustee, 7, {})});
    shots.append({QStringLiteral("entry popup (popup 4), Apply To open"),
                  MenuShot(
                      res::kPopupAdvanced, 0,
                      [](CPNGMenu& m, QMenu* p) {
                          // The radio check falls on the second Apply To command, not the first.
                          m.CheckRadioItem(p, res::kCmdApplyToFirst, res::kCmdApplyToLast,
                                           res::kCmdApplyToFirst + 1);
                          CPNGMenu::FindCommand(p, res::kCmdPasteAces)->setEnabled(false);
                      },
                      5)});
    return Sheet(shots, 3);
}

QPixmap Dialog(QWidget* dialog)
{
    dialog->show();
    // 400 ms lets a dialog finish laying out and painting before the grab.
    Settle(400);
    QPixmap shot = dialog->grab();
    dialog->hide();
    return shot;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The application is built before the argument check, so the usage message goes out after Qt
    // has read its own arguments. Exit code 2 means usage.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [style]\n", argv[0]);
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    if (argc > 2)
        QApplication::setStyle(QStyleFactory::create(QString::fromLocal8Bit(argv[2])));
    // The output folder and any missing parents are created; failures show up only as failed
    // saves.
    QDir().mkpath(g_out);
    std::printf("style %s, visual styles %s\n", qPrintable(QApplication::style()->name()),
                ThemeActive() ? "on" : "off");

    Save(Buttons(), QStringLiteral("buttons.png"));
    Save(ProgressBars(), QStringLiteral("progress.png"));
    Save(Menus(), QStringLiteral("menus.png"));
    {
        CAboutDlg about;
        Save(Dialog(&about), QStringLiteral("about.png"));
    }
    {
        CFileAndFolderDialog files(QDir::currentPath());
        files.show();
        // The file dialog gets longer than the others so the model can list the current folder
        // before the grab.
        Settle(600);
        Save(files.grab(), QStringLiteral("file_and_folder.png"));
    }
    {
        bulk::CWorkingTipDlg wait(false);
        wait.Bar()->SetPos(45);
        Save(Dialog(&wait), QStringLiteral("wait_filling.png"));
    }
    return 0;
}
