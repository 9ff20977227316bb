#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QAbstractItemView;
class QComboBox;
class QFileIconProvider;
class QFileSystemModel;
class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QToolButton;

namespace zal::ui {

// Open dialog in which any mix of files and folders of one folder is chosen. "Add" returns the
// folder shown and the names of the selected entries, folders first; double-clicking a folder
// opens it, double-clicking a file returns that file alone.
class CFileAndFolderDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kAddCommandId = 101;
    static constexpr int kStringTexts = 182; // "(Backup);Add;Add Files or Folders;"

    // Opens in `initialFolder`, or in the home folder when that is empty or not a folder.
    explicit CFileAndFolderDialog(const QString& initialFolder, QWidget* parent = nullptr);
    ~CFileAndFolderDialog() override;

    // Results after "Add": the folder shown and the chosen names relative to it.
    QString Folder() const { return folder_; }
    QStringList Names() const { return names_; }

    QString CurrentFolder() const { return current_; }
    bool OpenFolder(const QString& path);

    QAbstractItemView* FolderView() const;
    QFileSystemModel* Model() const { return model_; }
    QPushButton* AddButton() const { return add_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnAdd();
    void OnDoubleClicked(const QModelIndex& index);
    void GoBack();
    void GoUp();
    void FillLookIn();
    void LayOut();

    std::unique_ptr<QFileIconProvider> iconProvider_; // outlives the model's use of it
    QFileSystemModel* model_;
    QListView* view_;
    QComboBox* lookIn_;
    QToolButton* back_;
    QToolButton* up_;
    QLabel* fileTypeLabel_;
    QComboBox* fileType_;
    QPushButton* add_;
    QPushButton* cancel_;
    QString current_;
    QStringList history_;
    QString folder_;
    QStringList names_;
};

} // namespace zal::ui
