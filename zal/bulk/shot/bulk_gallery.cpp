// Renders the bulk dialogs to PNG files for review:
//
//   zal_bulk_gallery <output folder> [style]
//
// progress_counting.png, progress_writing.png, progress_done.png, replace_children.png,
// remove_inherit.png and wait_marquee.png.
#include "zal/bulk/progress_dlg.h"
#include "zal/bulk/remove_inherit_tip_dlg.h"
#include "zal/bulk/replace_child_permissions_dlg.h"
#include "zal/bulk/working_tip_dlg.h"
#include "zal/ui/qor_progress_ctrl.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStyleFactory>
#include <QThread>
#include <cstdio>

using namespace zal;
using namespace zal::bulk;

namespace {

// Output folder from the first argument; Save writes every image into it.
QString g_out;

// Runs the event loop in 10 ms steps for about ms milliseconds so layout and painting settle; the
// default 150 gives 15 rounds, and any value under 10 gives none.
void Settle(int ms = 150)
{
    for (int i = 0; i < ms / 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// The whole window as the user sees it, frame included when the platform draws one.
void Save(QWidget* window, const QString& name)
{
    // The window is shown and settled before the grab so it has its final size and content, then
    // hidden so the next picture holds only one window.
    window->show();
    Settle(300);
    const QString path = QDir(g_out).filePath(name);
    // A failed save is reported on stderr, but the run goes on and still exits with 0.
    if (window->grab().save(path))
        std::printf("%s\n", qPrintable(path));
    else
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    window->hide();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zal_bulk_gallery <output folder> [style]\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    if (argc > 2)
        QApplication::setStyle(QStyleFactory::create(QString::fromLocal8Bit(argv[2])));
    // mkpath also creates missing parents; its result is unchecked, so a folder that cannot be
    // made shows up as save errors.
    QDir().mkpath(g_out);

    {
        // No worker is started, so the dialog keeps its counting look; labels and bar are then set
        // by hand to stage the writing and done states.
        CProgressDlg progress;
        Save(&progress, QStringLiteral("progress_counting.png"));
        // Sample counts are appended to the dialog's own status text.
        progress.StatusLabel()->setText(progress.StatusText() +
                                        QStringLiteral(" (12480 Files, 1375 Folders)"));
        progress.NameLabel()->setText(QStringLiteral("Quarterly report 2026 (final).xlsx"));
        // The marquee is switched off first so the bar shows a partial fill at 37 instead of a
        // moving block.
        progress.Bar()->SetMarquee(false);
        progress.Bar()->SetPos(37);
        Save(&progress, QStringLiteral("progress_writing.png"));
        progress.StatusLabel()->setText(progress.StatusText() + QStringLiteral(", 3 not written"));
        progress.Bar()->SetPos(100);
        Save(&progress, QStringLiteral("progress_done.png"));
    }
    {
        CReplaceChildPermissionsDlg choice;
        Save(&choice, QStringLiteral("replace_children.png"));
    }
    {
        CRemoveInheritTipDlg tip;
        Save(&tip, QStringLiteral("remove_inherit.png"));
    }
    {
        CWorkingTipDlg wait(true);
        Save(&wait, QStringLiteral("wait_marquee.png"));
    }
    return 0;
}
