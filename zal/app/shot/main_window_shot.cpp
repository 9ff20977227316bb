// Renders the main window for review: the drives view as a user first sees it (drives.png),
// Browse Mode listing FOLDER (browse.png) and its Users folder (browse_users.png, owners named by
// the volume's Windows installation), the account picker scrolled to that installation's
// accounts (picker.png), then Edit Mode holding the same items (edit.png), into OUTDIR.
//
//   zal_main_window_shot OUTDIR FOLDER

#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_app.h"
#include "zal/app/zal_dlg.h"
#include "zal/ui/select_account_dlg.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

namespace {

void WaitIdle(zal::CMainList* list)
{
    while (list->IsFilling())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Save(QWidget* w, const QString& path)
{
    const bool ok = w->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zal_main_window_shot OUTDIR FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out);
    QTemporaryDir programDir; // keeps the developer's ZAL.ini untouched
    zal::CZALApp app(programDir.path());
    if (!app.InitInstance())
        return 1;
    zal::CZALDlg* dlg = app.mainWindow();
    dlg->resize(1150, 560);
    dlg->SwitchView(zal::CZALDlg::kBrowseMode);
    dlg->ShowDrives();
    WaitIdle(dlg->BrowseList());
    bool ok = Save(dlg, out + QStringLiteral("/drives.png"));
    const QString users = folder + QStringLiteral("/Users");
    if (QFileInfo(users).isDir()) {
        dlg->OpenFolder(users);
        WaitIdle(dlg->BrowseList());
        ok = Save(dlg, out + QStringLiteral("/browse_users.png")) && ok;
    }
    {
        zal::ui::CSelectAccountDlg picker(dlg);
        picker.resize(620, 420);
        picker.show();
        picker.AccountList()->scrollToBottom();
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ok = Save(&picker, out + QStringLiteral("/picker.png")) && ok;
    }
    dlg->OpenFolder(folder);
    WaitIdle(dlg->BrowseList());
    ok = Save(dlg, out + QStringLiteral("/browse.png")) && ok;

    QStringList paths;
    const zal::MainListModel* m = dlg->BrowseList()->Model();
    for (int r = 0; r < m->rowCount(); ++r)
        paths.append(m->Row(r).item.path);
    dlg->SwitchView(zal::CZALDlg::kEditMode);
    dlg->EditList()->AddPaths(paths, false);
    WaitIdle(dlg->EditList());
    dlg->EditList()->selectionModel()->select(dlg->EditList()->model()->index(0, 0),
                                              QItemSelectionModel::Select |
                                                  QItemSelectionModel::Rows);
    dlg->UpdateStatusText();
    ok = Save(dlg, out + QStringLiteral("/edit.png")) && ok;
    dlg->resize(650, 420);
    QCoreApplication::processEvents();
    ok = Save(dlg, out + QStringLiteral("/edit_narrow.png")) && ok;
    return ok ? 0 : 1;
}
