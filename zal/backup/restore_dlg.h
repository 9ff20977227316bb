#pragma once

#include "zal/backup/restore_rows.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QThread;
class QTreeView;

namespace zal {

namespace ui {
class CQORProgressCtrl;
}
class RestoreListModel;

// The modeless "Restore" dialog: lists the items of a backup file (backup mode) or the places the
// built-in default descriptors belong to (defaults mode, rows with check boxes), and writes the
// saved security back on a worker. It deletes itself once its window is closed.
class CRestoreDlg : public QDialog
{
    Q_OBJECT
public:
    // Control ids of the dialog template.
    enum ControlId
    {
        kIdList = 1029,
        kIdRestore = 1030,
        kIdClose = 2,
        kIdHeader = 1031,
        kIdOpen = 1032,
        kIdBar = 1033,
    };
    static constexpr int kBandHeight = 50;
    static constexpr QSize kMinimumSize{700, 500};

    // backupPath: the file to list in backup mode (may be empty); unused in defaults mode.
    CRestoreDlg(const QString& backupPath, RestoreMode mode, QWidget* parent);
    ~CRestoreDlg() override;

    // Hooks set by the creator (tests set their own).
    // The main window's clipboard indicator gets the copied row's text.
    void SetClipboardIndicator(std::function<void(const QString&)> setter)
    {
        m_setIndicator = std::move(setter);
    }
    // Receives the "refresh the visible list" message after a restore; the parent by default.
    void SetRefreshTarget(QObject* target) { m_refreshTarget = target; }
    // Where message boxes go.
    void SetMessageSink(std::function<void(const QString&)> sink)
    {
        m_messageSink = std::move(sink);
    }
    // Shows a saved descriptor read-only; the advanced dialog unless set.
    using DescriptorViewer = std::function<void(QWidget* parent, const QString& path,
                                                const QByteArray& descriptor, bool isFolder)>;
    void SetDescriptorViewer(DescriptorViewer viewer) { m_viewer = std::move(viewer); }
    // The rows of defaults mode; ListDefaultLocations() of this system unless set.
    void SetDefaultsSource(std::function<QList<DefaultLocationRow>()> source)
    {
        m_defaultsSource = std::move(source);
    }
    // The open dialog of the open button; returns the chosen file or empty.
    void SetFileChooser(std::function<QString(QWidget*)> chooser)
    {
        m_chooseFile = std::move(chooser);
    }

    // (Re)loads the list: the backup file or the default locations.
    void LoadList();
    // Another backup file (the open button after its dialog).
    void OpenBackup(const QString& path);
    void StartRestore();
    bool IsRestoring() const { return m_thread != nullptr; }
    // The copy and view commands on the selected row (exactly one for copy, the first for view).
    void CopySelectedRow();
    void ViewSelectedRow();

    RestoreMode Mode() const { return m_mode; }
    QString Description() const { return m_description; }
    QString TimeText() const { return m_timeText; }
    bool StatusShown() const { return m_mode == RestoreMode::Backup; }
    RestoreListModel* Model() const { return m_model; }
    QTreeView* List() const { return m_list; }
    QPushButton* RestoreButton() const { return m_restore; }
    QPushButton* OpenButton() const { return m_open; }
    QPushButton* CloseButton() const { return m_close; }
    ui::CQORProgressCtrl* Bar() const { return m_bar; }

signals:
    void restoreFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;

private:
    void CreateControls();
    void LayoutControls();
    void LoadBackupFile();
    void ShowPopup();
    void OnRowDone(int row, int outcome, int position);
    void OnRestoreFinished();
    QList<int> SelectedRows() const;
    void ShowMessage(const QString& text);

    RestoreMode m_mode;
    QString m_backupPath;
    QString m_description;
    QString m_timeText;

    RestoreListModel* m_model = nullptr;
    QTreeView* m_list = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_header = nullptr;
    QPushButton* m_open = nullptr;
    ui::CQORProgressCtrl* m_bar = nullptr;
    QThread* m_thread = nullptr;

    std::function<void(const QString&)> m_setIndicator;
    QObject* m_refreshTarget = nullptr;
    std::function<void(const QString&)> m_messageSink;
    DescriptorViewer m_viewer;
    std::function<QList<DefaultLocationRow>()> m_defaultsSource;
    std::function<QString(QWidget*)> m_chooseFile;
};

// The filter of the backup file dialogs.
QString BackupFileFilter();

} // namespace zal
