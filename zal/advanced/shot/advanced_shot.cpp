// Renders the "Advanced Security Settings" dialog to PNG files for review:
//
//   zal_advanced_shot <output folder> <folder on an NTFS volume with "Projects">
//
// editor.png: a folder's entries, two of them expanded; inherited.png: inherited rows in grey
// with a file's list; busy.png: the list while an apply runs; empty.png and null.png: the texts
// of an empty and a null DACL in the read-only view of a stored descriptor.
#include "zal/advanced/ace_tree_ctrl.h"
#include "zal/advanced/advanced_dlg.h"
#include "zal/platform/security_descriptor.h"
#include "zal/res/png_resources.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <cstdio>

using namespace zal;

namespace {

QString g_out;

void Settle(int ms = 200)
{
    for (int i = 0; i < ms / 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

void Save(QWidget* window, const QString& name)
{
    window->show();
    Settle();
    const QString path = QDir(g_out).filePath(name);
    if (window->grab().save(path))
        std::printf("%s\n", qPrintable(path));
    else
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QByteArray StoredWith(bool nullDacl)
{
    SecurityDescriptor sd;
    sd.setOwner(Sid::administrators());
    sd.setGroup(Sid::administrators());
    if (nullDacl)
        sd.setNullDacl();
    else
        sd.setDacl(Acl());
    return sd.bytes();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zal_advanced_shot OUTPUT_FOLDER VOLUME_FOLDER\n");
        return 2;
    }
    res::EnsureImageResources();
    g_out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_out);
    const QString volume = QString::fromLocal8Bit(argv[2]);

    {
        CAdvancedDlg dlg(volume + QStringLiteral("/Projects"), std::nullopt, true);
        CACETreeCtrl* list = dlg.List();
        if (list->rowCount() > 2)
            list->ToggleExpand(2);
        list->ToggleExpand(0);
        list->selectRow(0);
        Save(&dlg, QStringLiteral("editor.png"));
        list->SetBusy(true);
        list->AdvanceBusyFrame();
        list->AdvanceBusyFrame();
        Save(&dlg, QStringLiteral("busy.png"));
        list->SetBusy(false);
    }
    {
        CAdvancedDlg dlg(volume + QStringLiteral("/Projects/Budget.csv"), std::nullopt, true);
        CACETreeCtrl* list = dlg.List();
        if (list->rowCount() > 1)
            list->ToggleExpand(1);
        Save(&dlg, QStringLiteral("inherited.png"));
    }
    {
        CAdvancedDlg dlg(QStringLiteral("/backup/Empty folder"), StoredWith(false), true);
        Save(&dlg, QStringLiteral("empty.png"));
    }
    {
        CAdvancedDlg dlg(QStringLiteral("/backup/Open folder"), StoredWith(true), true);
        Save(&dlg, QStringLiteral("null.png"));
    }
    return 0;
}
