#pragma once

#include "zal/app/address_entries.h"
#include "zal/app/main_layout.h"
#include "zal/app/menu_rules.h"
#include "zal/security/quick_set.h"

#include <QDialog>
#include <QMessageBox>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QSocketNotifier;
class QFile;
class QMenu;
class QTimer;

namespace zal {

namespace ui {
class CPNGMenu;
class CQORExButton;
} // namespace ui
class CZALApp;
class FolderWatch;
class CMainList;
struct WindowSettings;

// The main window: the toolbar, the two lists (Edit Mode: the working list; Browse Mode: the back
// button, the address bar and the folder or drives listing) and the bottom strip with the menu
// button, the security-clipboard indicator, "Non-NTFS Volume" and the status text. It places
// itself from the stored settings and keeps view mode and placement in them while it runs.
class CZALDlg : public QDialog
{
    Q_OBJECT
public:
    enum ViewMode
    {
        kEditMode = 1,
        kBrowseMode = 2,
    };

    explicit CZALDlg(CZALApp* app, QWidget* parent = nullptr);
    ~CZALDlg() override;

    // The placement rule of the stored settings (also used when the window opens).
    static void ApplyPlacement(QWidget* window, const WindowSettings& settings);

    // Views and lists.
    void SwitchView(int mode);
    int ViewModeShown() const { return m_viewMode; }
    void Refresh();
    void UpdateStatusText();
    CMainList* EditList() const { return m_editList; }
    CMainList* BrowseList() const { return m_browseList; }
    CMainList* CurrentList() const { return m_currentList; }

    // Navigation.
    void ShowDrives();
    void OpenFolder(const QString& path);
    void GoUp();
    void SyncAddressBar(const QString& path);
    void GoToAddressEntry(int index);
    QString CurrentFolder() const { return m_currentFolder; }
    const AddressEntries& AddressBarEntries() const { return *m_entries; }
    QComboBox* AddressBar() const { return m_address; }

    static bool IsNtfsVolume(const QString& path);
    void ShowError(int stringId);
    // Where message boxes go; tests catch them instead of showing them.
    using MessageSink = std::function<void(QMessageBox::Icon, const QString&)>;
    void SetMessageSink(MessageSink sink) { m_messageSink = std::move(sink); }
    // Yes/No questions with the warning icon go the same way; true for Yes.
    using QuestionSink = std::function<bool(const QString&)>;
    void SetQuestionSink(QuestionSink sink) { m_questionSink = std::move(sink); }
    bool AskYesNo(const QString& text, const QString& caption = QString());

    // The security-clipboard indicator: the copied object's path, or cleared.
    void SetClipboardIndicator(const QString& sourcePath);
    void ClearClipboardIndicator();

    // Layout state for tests and the commands.
    int ToolbarArrangement() const { return m_arrangement; }
    ui::CQORExButton* ToolbarButton(int k) const { return m_toolbar.at(k); }
    QFrame* Separator(int k) const { return m_separators.at(k); }
    ui::CQORExButton* BackButton() const { return m_back; }
    ui::CQORExButton* NonNtfsIndicator() const { return m_nonNtfs; }
    ui::CQORExButton* ClipboardIndicator() const { return m_clipboard; }
    QString StatusText() const;

    // Volumes mounted or unmounted: the drives view is rebuilt, a folder whose volume went
    // falls back to it.
    void OnVolumesChanged();

    // Commands whose work lives in other subsystems. Each does its whole row of the command
    // table (checks, dialogs, refresh) and lives in a file of its own: cmd_advanced.cpp,
    // cmd_tree.cpp, cmd_backup.cpp, cmd_bookmarks.cpp, cmd_update.cpp.
    void OnAdvanced();                                       // 1010, 32786, Ctrl+Enter
    void OnInheritancePermissions();                         // 32790
    void OnReplaceChildPermissions();                        // 32791
    void OnCreateBackup();                                   // 32821
    void OnRestoreBackup();                                  // 32822
    void OnResetDefaults();                                  // 32845
    void OnBookmarkItems(int mode, const QString& menuText); // 32806..32808: mode 0, 1, 2
    void OnBookmarkManager();                                // 32809
    void OnOpenBookmark(int n);                              // 1324 + n
    void OnCheckForUpdates();                                // 32834

    // The command table: every button, menu item and key ends here (commands.cpp).
    void OnCommand(int id);
    void OnAddItems();                            // 1006, 32820, Ctrl+O
    void OnQuickSet(QuickSetKind kind);           // 1007, 1008, 1009
    void OnChangeOwnerButton();                   // 1016
    void ChangeOwner(const QString& trusteeName); // after the trustee menu
    void OnCopySecurity();                        // 32788, Ctrl+C
    void OnPasteSecurity();                       // 32789, Ctrl+V
    void OnClearDacl(bool nullDacl);              // 32827, 32829
    void OnProperties();                          // 32792
    void OnRemoveFromList();                      // 32830, Delete
    void OnSendToEditView();                      // 32840
    void OnSelectAll();                           // Ctrl+A
    void OnSwitchViewKey();                       // Ctrl+Tab
    void OnAbout();                               // 32815
    void OnMainMenu();                            // button 1027
    void ShowListPopup();                         // right click in a list
    void GoToTypedFolder();                       // Enter in the address bar
    // The state the menu enabling rules read, and the rules applied to a prepared popup.
    MenuState CurrentMenuState() const;
    void InitPopup(ui::CPNGMenu& menu, QMenu* popup) const;
    // Where the properties request goes (tests point it at their own bus).
    void SetPropertiesBusAddress(const QString& address) { m_propertiesBus = address; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The key table (main_keys.cpp): true when the key must not reach its receiver.
    bool FilterKey(QObject* receiver, QKeyEvent* event);

private:
    void CreateControls();
    void FillAddressBar();
    void RebuildAddressBar();
    void UpdateRowContexts();
    void LayoutControls();
    void ApplyToolbarArrangement(int arrangement);
    void WatchFolder(const QString& path);
    void UpdateNonNtfsIndicator();
    void StorePlacement();
    void ShowMessage(QMessageBox::Icon icon, const QString& text);
    void ConnectCommands();
    void PostCommand(int id);

    CZALApp* m_app;
    bool m_placed = false;
    int m_viewMode = kBrowseMode;
    QString m_currentFolder;
    QString m_folderMount; // the volume that holds the open folder

    std::array<ui::CQORExButton*, 6> m_toolbar{};
    std::array<QFrame*, 2> m_separators{};
    std::array<int, 6> m_naturalWidths{};
    ToolbarArrangements m_arrangements;
    int m_arrangement = -1;
    CMainList* m_editList = nullptr;
    CMainList* m_browseList = nullptr;
    CMainList* m_currentList = nullptr;
    ui::CQORExButton* m_back = nullptr;
    QComboBox* m_address = nullptr;
    QLabel* m_status = nullptr;
    ui::CQORExButton* m_menu = nullptr;
    ui::CQORExButton* m_clipboard = nullptr;
    QTimer* m_clipboardClick = nullptr;
    ui::CQORExButton* m_nonNtfs = nullptr;
    std::unique_ptr<AddressEntries> m_entries;

    FolderWatch* m_folderWatch = nullptr;
    bool m_folderChangePosted = false;
    std::unique_ptr<QFile> m_mountInfo;
    QSocketNotifier* m_mountNotifier = nullptr;
    MessageSink m_messageSink;
    QuestionSink m_questionSink;
    QString m_propertiesBus;
};

} // namespace zal
