// Renders the restore dialog for review: backup mode after restoring a backup of FOLDER's items
// (one of them gone since), and defaults mode on this system's volumes, written as
// restore_backup.png and restore_defaults.png into OUTDIR.
//
//   zal_restore_shot OUTDIR FOLDER

#include "zal/backup/backup_format.h"
#include "zal/backup/backup_writer.h"
#include "zal/backup/restore_dlg.h"
#include "zal/backup/restore_list_model.h"
#include "zal/platform/security_services.h"
#include "zal/security/account_names.h"
#include "zal/security/default_descriptors.h"
#include "zal/security/user_values.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <cstdio>

namespace {

// Grabs the widget's current rendering and saves it; the image format follows the file suffix. The
// result is reported on stderr.
bool Save(QWidget* w, const QString& path)
{
    const bool ok = w->grab().save(path);
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

void Settle()
{
    // Twenty rounds of up to 20 ms each let the queued layout, paint and signal events run before
    // the grab.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    // Checked after QApplication is built, which removes Qt's own options from argc and argv
    // first. A wrong argument count exits with 2.
    if (argc != 3) {
        std::fprintf(stderr, "usage: zal_restore_shot OUTDIR FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out);
    zal::DefaultDescriptors();
    zal::SetCurrentUserName(zal::QueryCurrentUserName());
    zal::SetCurrentUserGroups(zal::QueryCurrentUserGroups(zal::CurrentUserName()));

    QStringList items;
    // Sorted by name, without "." and "..", as absolute paths.
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
        items.append(info.absoluteFilePath());
    QTemporaryDir work;
    // The backup lives in a temporary folder that is removed when work goes out of scope at the
    // end of main.
    const QString backup = work.filePath(QStringLiteral("Documents.SBAK"));
    const QString now = zal::BackupCreationTime(QDateTime::currentDateTime());
    zal::WriteBackupFile(backup, items, now);
    {
        // One more item that has been deleted since the backup.
        zal::BackupContents contents;
        QFile file(backup);
        file.open(QIODevice::ReadWrite);
        zal::ReadBackup(file, &contents);
        // The added record reuses the first item's descriptor, or an empty one when the folder has
        // no items.
        QByteArray descriptor =
            contents.items.isEmpty() ? QByteArray() : contents.items.first().descriptor;
        // The record is appended at the end, then the header is rewritten at offset 0 with the
        // count plus one, so a reader sees the extra item.
        file.seek(file.size());
        // This name is not on disk, so its row ends as NotFound.
        file.write(zal::BuildBackupRecord(folder + QStringLiteral("/Old report.odt"),
                                          QStringLiteral("Administrators"), descriptor));
        file.seek(0);
        file.write(zal::BuildBackupHeader(now, quint32(contents.items.size() + 1)));
    }

    QWidget owner;
    auto* dialog = new zal::CRestoreDlg(backup, zal::RestoreMode::Backup, &owner);
    dialog->resize(1000, 520);
    dialog->show();
    QEventLoop loop;
    QObject::connect(dialog, &zal::CRestoreDlg::restoreFinished, &loop, &QEventLoop::quit);
    // The loop quits after 20 seconds even if restoreFinished never arrives.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    dialog->StartRestore();
    loop.exec();
    // Selects the second row, when there is one, so the image shows a selected row.
    if (dialog->Model()->rowCount() > 1)
        dialog->List()->selectionModel()->select(
            dialog->Model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Settle();
    bool ok = Save(dialog, out + QStringLiteral("/restore_backup.png"));
    dialog->close();

    auto* defaults = new zal::CRestoreDlg(QString(), zal::RestoreMode::Defaults, &owner);
    defaults->resize(900, 520);
    defaults->show();
    // Checks the first default row, when there is one, so the image shows a checked box.
    if (defaults->Model()->rowCount() > 0)
        defaults->Model()->SetChecked(0, true);
    Settle();
    ok = Save(defaults, out + QStringLiteral("/restore_defaults.png")) && ok;
    defaults->close();
    // Exits with 0 only when both images were written.
    return ok ? 0 : 1;
}
