// Renders the main window for review: Browse Mode listing FOLDER, then Edit Mode holding the
// same items, written as browse.png and edit.png into OUTDIR; then the screen with the quick-set
// options dialog (options.png), its trustee menu (trustee_menu.png), the account picker
// (picker.png) and the list's right-click menu (list_menu.png).
//
//   zal_main_window_shot OUTDIR FOLDER

#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/bulk/quick_set_options_dlg.h"
#include "zal/res/menu_158.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/qor_ex_button.h"
#include "zal/ui/select_account_dlg.h"
#include "zal/ui/show_popup_menu.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Waits for the list's fill to end, blocking up to 50 ms per round for events. It then runs twenty
// short rounds, so repaints queued after the fill are done before a picture is taken.
void WaitIdle(zal::CMainList* list)
{
    while (list->IsFilling())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Settle()
{
    // Twenty rounds of at most 20 ms each, about 400 ms, so that windows, dialogs and popups shown
    // just before are painted before the grab.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The part of the screen the main window covers, with whatever is shown over it.
bool SaveScreen(QWidget* window, const QString& path)
{
    Settle();
    // The 20-pixel margin takes in menus or dialogs that reach a little past the frame; a frame of
    // 1000×600 at (40,40) gives a 1040×640 grab at (20,20).
    const QRect r = window->frameGeometry().adjusted(-20, -20, 20, 20);
    // Grabbing window 0 copies the desktop itself, so anything lying over the main window is in
    // the picture; Save instead renders only the widget.
    const bool ok = QGuiApplication::primaryScreen()
                        ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                        .save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

bool Save(QWidget* w, const QString& path)
{
    // grab renders the widget and its children off-screen, so no dialog or menu over it appears.
    const bool ok = w->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    // Wrong usage returns 2, a failed start returns 1, a picture that could not be written makes
    // the result 1, and otherwise the result is 0.
    if (argc != 3) {
        std::fprintf(stderr, "usage: zal_main_window_shot OUTDIR FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out);
    // The temporary folder and everything written into it are removed when main returns.
    QTemporaryDir programDir; // keeps the developer's ZAL.ini untouched
    zal::CZALApp app(programDir.path());
    if (!app.InitInstance())
        return 1;
    zal::CZALDlg* dlg = app.mainWindow();
    dlg->resize(1150, 560);
    dlg->SwitchView(zal::CZALDlg::kBrowseMode);
    dlg->OpenFolder(folder);
    WaitIdle(dlg->BrowseList());
    bool ok = Save(dlg, out + QStringLiteral("/browse.png"));

    // The browse list's rows, in their shown order, become the edit list's items, so both pictures
    // show the same entries.
    QStringList paths;
    const zal::MainListModel* m = dlg->BrowseList()->Model();
    for (int r = 0; r < m->rowCount(); ++r)
        paths.append(m->Row(r).item.path);
    dlg->SwitchView(zal::CZALDlg::kEditMode);
    dlg->EditList()->AddPaths(paths, false);
    WaitIdle(dlg->EditList());
    // A selection is made before UpdateStatusText so that the status text is computed with one row
    // selected.
    dlg->EditList()->selectionModel()->select(dlg->EditList()->model()->index(0, 0),
                                              QItemSelectionModel::Select |
                                                  QItemSelectionModel::Rows);
    dlg->UpdateStatusText();
    // Save is called before "&& ok", so every picture is still attempted after an earlier one
    // fails, while any failure is kept in the result.
    ok = Save(dlg, out + QStringLiteral("/edit.png")) && ok;
    dlg->resize(650, 420);
    // One pass of the event loop lets the resize take effect before the narrow picture is grabbed.
    QCoreApplication::processEvents();
    ok = Save(dlg, out + QStringLiteral("/edit_narrow.png")) && ok;

    // Dialogs and menus over the window, as the commands show them.
    dlg->resize(1000, 600);
    // At (40,40), the 20-pixel margin that SaveScreen adds still lies on the screen.
    dlg->move(40, 40);
    dlg->SwitchView(zal::CZALDlg::kBrowseMode);
    WaitIdle(dlg->BrowseList());
    dlg->BrowseList()->selectionModel()->select(dlg->BrowseList()->model()->index(1, 0),
                                                QItemSelectionModel::Select |
                                                    QItemSelectionModel::Rows);
    Settle();
    {
        zal::bulk::CQuickSetOptionsDlg options(dlg);
        options.kind = zal::QuickSetKind::ReadOnly;
        // exec blocks in the dialog's own event loop, so the pictures are taken from a timer that
        // fires 300 ms into it. The dialog is the timer's context, and reject ends exec.
        QTimer::singleShot(300, &options, [&] {
            options.ChooseTrustee(zal::res::kCmdTrusteeAdministrators);
            ok = SaveScreen(dlg, out + QStringLiteral("/options.png")) && ok;
            // The trustee menu as the pick button opens it: right edge at the cursor.
            zal::ui::CPNGMenu menu(&options);
            menu.LoadMenu(zal::res::kMenuResourceMain);
            menu.SetItemHeight(24);
            menu.SetIconSize(16);
            // The menu is a local of this lambda, so it is made current only while its popup is
            // shown and is cleared before it is destroyed.
            zal::ui::CPNGMenu::SetCurrent(&menu);
            QMenu* popup = zal::ui::PreparePopup(menu, zal::res::kPopupTrustee);
            const QPoint at =
                options.PickButton()->mapToGlobal(options.PickButton()->rect().center());
            popup->popup(zal::ui::PopupOrigin(at, popup->sizeHint(), zal::ui::kTrackRightAlign));
            ok = SaveScreen(dlg, out + QStringLiteral("/trustee_menu.png")) && ok;
            popup->close();
            zal::ui::CPNGMenu::SetCurrent(nullptr);
            options.reject();
        });
        options.exec();
    }
    {
        zal::ui::CSelectAccountDlg picker(dlg);
        QTimer::singleShot(300, &picker, [&] {
            picker.NameEdit()->setText(QStringLiteral("adm"));
            // setText does not emit textEdited, which only user edits do, so the signal is invoked
            // by hand; the picker then reacts as if "adm" had been typed.
            QMetaObject::invokeMethod(picker.NameEdit(), "textEdited",
                                      Q_ARG(QString, QStringLiteral("adm")));
            ok = SaveScreen(dlg, out + QStringLiteral("/picker.png")) && ok;
            picker.reject();
        });
        picker.exec();
    }
    {
        zal::ui::CPNGMenu menu(dlg);
        menu.LoadMenu(zal::res::kMenuResourceMain);
        menu.SetItemHeight(24);
        menu.SetIconSize(16);
        zal::ui::CPNGMenu::SetCurrent(&menu);
        QMenu* popup = zal::ui::PreparePopup(menu, zal::res::kPopupMainList);
        // The window's InitPopup is applied to the prepared popup before it opens, as the command
        // does.
        dlg->InitPopup(menu, popup);
        // The popup opens at a point given in window coordinates, so it falls over the window and
        // inside the grabbed area.
        popup->popup(dlg->mapToGlobal(QPoint(300, 160)));
        ok = SaveScreen(dlg, out + QStringLiteral("/list_menu.png")) && ok;
        popup->close();
        zal::ui::CPNGMenu::SetCurrent(nullptr);
    }
    return ok ? 0 : 1;
}
