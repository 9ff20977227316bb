#pragma once

#include "zal/security/ace_record.h"

#include <QByteArray>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QThread;

namespace zal {

namespace ui {
class CPNGMenu;
class CQORExButton;
} // namespace ui
class CACETreeCtrl;

// The "Advanced Security Settings" dialog: edits the DACL and the owner of one file or folder entry
// by entry, or shows a stored descriptor read-only (restore dialog).
class CAdvancedDlg : public QDialog
{
    Q_OBJECT
public:
    // Control ids of the dialog template, for tests and the layout.
    enum ControlId
    {
        kIdObjectName = 1018,
        kIdOwner = 1023,
        kIdAdd = 1016,
        kIdRemove = 1017,
        kIdReload = 1019,
        kIdList = 1020,
        kIdInherit = 1021,
        kIdReplaceChildren = 1022,
        kIdChangeOwner = 4,
        kIdApply = 3,
        kIdOk = 1,
        kIdCancel = 2,
    };

    // Without a stored descriptor the dialog edits the live object at objectPath; with one it
    // shows those bytes read-only, the object counting as a folder when storedObjectIsFolder.
    CAdvancedDlg(const QString& objectPath, std::optional<QByteArray> storedDescriptor,
                 bool storedObjectIsFolder, QWidget* parent = nullptr);
    ~CAdvancedDlg() override;

    void LoadEntries();
    void ApplyChanges(bool closeAfter);
    void RemoveSelectedEntries();

    bool IsReadOnly() const { return m_readOnly; }
    bool IsFile() const { return m_isFile; }
    bool IsApplying() const { return m_applying; }
    QString ObjectPath() const { return m_path; }
    QString OwnerText() const;
    CACETreeCtrl* List() const { return m_list; }
    QCheckBox* InheritBox() const { return m_inherit; }
    QCheckBox* ReplaceChildrenBox() const { return m_replaceChildren; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* ChangeOwnerButton() const { return m_changeOwner; }
    ui::CQORExButton* SmallButton(int id) const;

    // Runs one command of the dialog's popups (trustee, scope, entry popup) as a menu choice
    // would; tests call it directly.
    void OnCommand(int id);
    // Popup mode: 1 = a chosen trustee adds an entry, 2 = it becomes the owner.
    int PopupMode() const { return m_popupMode; }
    // Adds an entry for, or (popup mode 2) takes as owner, the trustee name; empty: nothing.
    void OnTrusteeChosen(const QString& name);
    // The inheritance box was clicked (after its state changed).
    void OnInheritClicked();

    // Greys, checks and removes the items of a popup of menu 158 before it shows (entry popup 4,
    // scope popup 3) by the selection, the clipboard and the read-only state.
    void InitPopup(ui::CPNGMenu& menu, QMenu* popup, int position);

    // Where the dialog's message boxes go; tests catch them.
    using MessageSink = std::function<void(QMessageBox::Icon icon, const QString& text)>;
    void SetMessageSink(MessageSink sink) { m_messageSink = std::move(sink); }
    // The file names export and import ask for; tests answer without a dialog. An empty name
    // stands for a cancelled file dialog.
    using FileNameAsker = std::function<QString(bool save)>;
    void SetFileNameAsker(FileNameAsker asker) { m_askFileName = std::move(asker); }
    // The choice of CRemoveInheritTipDlg (0 convert, 1 remove, 2 keep); tests answer.
    using InheritChoiceAsker = std::function<int()>;
    void SetInheritChoiceAsker(InheritChoiceAsker asker) { m_askInheritChoice = std::move(asker); }
    // The replace-children choice (0 cancelled, 1 or 2 the ChildApplyMode); tests answer.
    using ChildModeAsker = std::function<int()>;
    void SetChildModeAsker(ChildModeAsker asker) { m_askChildMode = std::move(asker); }
    // Runs the rewrite of the children after a successful apply; by default the progress dialog.
    using ChildApplyRunner = std::function<void(const QString& folder, int childMode)>;
    void SetChildApplyRunner(ChildApplyRunner runner) { m_childApplyRunner = std::move(runner); }

    // Copy, paste, export and import of entries.
    void CopyEntries();
    void PasteEntries();
    void ExportDescriptor();
    void ImportDescriptor();

signals:
    // An apply finished (written or not) and the rows were read again.
    void applyFinished(bool written);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    enum class ApplyOutcome
    {
        Written,
        Failed,
        Cancelled,
    };

    void CreateControls();
    QString OwnerOfStored() const;
    QString AskFileName(bool save);
    void RunChildApply(int childMode);
    void LayoutControls();
    void SetModified(bool modified);
    void SetControlsEnabled(bool enabled);
    void ShowTrusteePopup();
    void ShowMessage(QMessageBox::Icon icon, const QString& text);
    void FinishApply(ApplyOutcome outcome, const QString& detail, int childMode);
    void CreateEmptyDacl();
    void SetScope(int command);
    void Reload();

    QString m_path;
    std::optional<QByteArray> m_stored;
    bool m_storedIsFolder = true;
    bool m_readOnly = false;
    bool m_isFile = false;
    int m_popupMode = 1;
    bool m_applying = false;
    bool m_closeAfterApply = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QThread* m_worker = nullptr;

    QLabel* m_objectLabel = nullptr;
    QLabel* m_objectName = nullptr;
    QLabel* m_ownerLabel = nullptr;
    QLabel* m_owner = nullptr;
    ui::CQORExButton* m_add = nullptr;
    ui::CQORExButton* m_remove = nullptr;
    ui::CQORExButton* m_reload = nullptr;
    CACETreeCtrl* m_list = nullptr;
    QCheckBox* m_inherit = nullptr;
    QCheckBox* m_replaceChildren = nullptr;
    QPushButton* m_changeOwner = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancelButton = nullptr;

    MessageSink m_messageSink;
    FileNameAsker m_askFileName;
    InheritChoiceAsker m_askInheritChoice;
    ChildModeAsker m_askChildMode;
    ChildApplyRunner m_childApplyRunner;
};

// Opens the dialog read-only on a descriptor stored elsewhere (a backup): the rows of that
// descriptor for the object at objectPath, with copy and export. Modal; returns when it closes.
void ShowDescriptorReadOnly(QWidget* parent, const QString& objectPath,
                            const QByteArray& descriptor, bool storedObjectIsFolder = true);

} // namespace zal
