/*
 * Implements the backup commands. A file asker, either the test hook or the Qt file dialogs,
 * supplies a path. Creating a backup writes the selected items' paths into that file. Restoring a
 * backup or resetting to defaults opens a modeless restore dialog.
 */
#include "zal/app/backup_commands.h"
#include "zal/app/logging.h"
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"
#include "zal/app/zal_dlg.h"
#include "zal/backup/backup_writer.h"
#include "zal/backup/restore_dlg.h"

#include <QDateTime>
#include <QFileDialog>

namespace zal {
namespace {

BackupFileAsker& FileAsker()
{
    // The hook is a function-local static, so it exists at first use. When it is empty, the real
    // dialogs are used.
    static BackupFileAsker asker;
    return asker;
}

QString AskBackupFile(QWidget* parent, bool save)
{
    if (FileAsker())
        return FileAsker()(parent, save);
    // No default extension: the ".SBAK" rule is applied to the name afterwards.
    return save ? QFileDialog::getSaveFileName(parent, QString(), QString(), BackupFileFilter())
                : QFileDialog::getOpenFileName(parent, QString(), QString(), BackupFileFilter());
}

} // namespace

void SetBackupFileAsker(BackupFileAsker asker)
{
    FileAsker() = std::move(asker);
}

void CZALDlg::OnCreateBackup()
{
    const QString chosen = AskBackupFile(this, true);
    if (chosen.isEmpty())
        return;
    // BackupFileName applies the extension rule that the dialog does not apply itself.
    const QString fileName = BackupFileName(chosen);
    QStringList items;
    // With nothing selected, items is empty and WriteBackupFile is still called.
    for (int row : m_currentList->SelectedRows())
        items.append(m_currentList->Model()->Row(row).item.path);
    const BackupWriteResult result =
        WriteBackupFile(fileName, items, BackupCreationTime(QDateTime::currentDateTime()));
    qCDebug(lcApp) << "backup" << fileName << ":" << result.written << "of" << items.size()
                   << "items" << (result.ok ? "saved" : "failed") << result.error;
    // Only a failure is reported; a successful save shows no message.
    if (!result.ok)
        ShowMessage(
            QMessageBox::Critical,
            QStringLiteral("An error occurred while writing %1.\n%2").arg(fileName, result.error));
}

namespace {

CRestoreDlg* OpenRestoreDialog(CZALDlg* owner, const QString& path, RestoreMode mode)
{
    // The dialog has owner as its Qt parent and is shown without blocking, so it outlives this
    // function and is deleted with the main window.
    auto* dialog = new CRestoreDlg(path, mode, owner);
    // Clipboard notices from the restore dialog go to the main window's indicator.
    dialog->SetClipboardIndicator(
        [owner](const QString& text) { owner->SetClipboardIndicator(text); });
    dialog->show();
    return dialog;
}

} // namespace

void CZALDlg::OnRestoreBackup()
{
    const QString path = AskBackupFile(this, false);
    if (path.isEmpty())
        return;
    OpenRestoreDialog(this, path, RestoreMode::Backup);
}

void CZALDlg::OnResetDefaults()
{
    // Defaults mode reads no backup file, so the path is empty.
    OpenRestoreDialog(this, QString(), RestoreMode::Defaults);
}

} // namespace zal
