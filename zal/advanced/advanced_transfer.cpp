/*
 * Moves entries between the dialog and the shared entry clipboard, and between the dialog and
 * descriptor files on disk. Copy gathers the records of the selected parent rows into the
 * clipboard, and paste inserts the clipboard's records at the top and marks the dialog modified.
 * Export writes either the stored bytes of a read-only view or a descriptor read fresh for the
 * live path. Import checks a file, loads its rows by setting it as the stored descriptor just for
 * that load, then drops it again. File names come from the test hook when one is set, otherwise
 * from the standard file dialogs.
 */
#include "zal/advanced/ace_clipboard.h"
#include "zal/advanced/ace_tree_ctrl.h"
#include "zal/advanced/advanced_dlg.h"
#include "zal/advanced/descriptor_file.h"
#include "zal/res/string_table.h"

#include <QFileDialog>
#include <QPushButton>

namespace zal {

// ---- clipboard and descriptor files -------------------------------------------------------

void CAdvancedDlg::CopyEntries()
{
    AceRecordList copied;
    for (const int row : m_list->ParentRows(true)) {
        // Each row's checks are collected before its record is read; rows for which EntryAt gives
        // nothing are skipped.
        m_list->CollectChecks(row);
        if (const std::optional<AceRecord> record = m_list->EntryAt(row))
            copied.append(*record);
    }
    AceClipboard::instance().set(copied);
}

void CAdvancedDlg::PasteEntries()
{
    const AceRecordList records = AceClipboard::instance().entries();
    // An empty clipboard returns before SetModified, so pasting nothing leaves the dialog
    // unmodified.
    if (records.isEmpty())
        return;
    for (const AceRecord& record : records) {
        // Every record goes to row 0, so the last one ends on top: A, B, C paste as C, B, A; row 0
        // is selected after each insert so the new row joins the selection.
        m_list->InsertEntry(record, 0);
        m_list->selectionModel()->select(m_list->model()->index(0, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    SetModified(true);
}

QString CAdvancedDlg::AskFileName(bool save)
{
    if (m_askFileName)
        return m_askFileName(save);
    return save ? QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("*.*"))
                : QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("*.*"));
}

void CAdvancedDlg::ExportDescriptor()
{
    // A visible, enabled Apply button means unsaved edits, and export reads the object's current
    // descriptor rather than the rows, so the user is told to apply first.
    if (!m_readOnly && !m_apply->isHidden() && m_apply->isEnabled()) {
        ShowMessage(QMessageBox::Information, LoadResString(StringId::PleaseSaveChanges));
        return;
    }
    const QString fileName = AskFileName(true);
    if (fileName.isEmpty())
        return;
    QByteArray bytes;
    if (m_readOnly) {
        bytes = *m_stored;
    } else if (ReadExportDescriptor(m_path, &bytes) != ERROR_SUCCESS) {
        bytes.clear(); // the file stays empty, as the read gave nothing
    }
    // QSaveFile is used underneath, so a failed write leaves any existing file as it was.
    if (!WriteDescriptorFile(fileName, bytes))
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("The file \"%1\" could not be written.").arg(fileName));
}

void CAdvancedDlg::ImportDescriptor()
{
    const QString fileName = AskFileName(false);
    if (fileName.isEmpty())
        return;
    QByteArray bytes;
    switch (ReadDescriptorFile(fileName, &bytes)) {
    case DescriptorFileRead::Ok:
        break;
    case DescriptorFileRead::Unreadable:
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("The file \"%1\" could not be read.").arg(fileName));
        return;
    case DescriptorFileRead::NotADescriptor:
        ShowMessage(QMessageBox::Warning,
                    QStringLiteral("The file \"%1\" is not a security descriptor.").arg(fileName));
        return;
    }
    // LoadEntries shows the stored bytes when m_stored is set, so the imported bytes are set only
    // for this load and reset after it, leaving the rows as unsaved changes.
    m_stored = bytes;
    LoadEntries();
    m_stored.reset();
    SetModified(true);
}

} // namespace zal
