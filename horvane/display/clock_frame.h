#pragma once

#include "horvane/display/clock_panel.h"
#include "horvane/display/command_state.h"
#include "horvane/display/window_geometry.h"
#include "horvane/query/time_check_services.h"
#include "horvane/settings/time_settings_dlg.h"

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QDialog;
class QMenu;
class QTimer;
class CClockFace;
class CZoneWatcher;

namespace horvane::settings {
class SettingsStore;
class CTimeSettingsDlg;
} // namespace horvane::settings
namespace horvane::query {
class CTimeCheckWnd;
}

// The desktop clock: the corrected time (and the date) on a tiled background with the status
// column of the query engine, its menus, its tray icon, and the display settings it keeps.
class CClockFrame : public QMainWindow
{
    Q_OBJECT

public:
    struct Options
    {
        bool network = true; // queries are possible
        // The whole screen in global coordinates; the primary screen when not set.
        std::function<QRect()> screenRect;
        // The engine's clock, clock setter and timers; the system's when not set.
        std::optional<horvane::query::TimeCheckServices> services;
        bool trayIcon = true;  // put up an icon when the desktop has a notification area
        bool watchZone = true; // follow changes of the system time zone
        // Whether the desktop has a notification area; the system's answer when not set.
        std::optional<bool> trayAvailable;
        // The frame the window system draws around the clock with its title bar; measured on
        // the window when not set.
        std::function<QMargins()> frameMargins;
        // Starts the desktop's date and time settings tool; false when there is none.
        std::function<bool()> dateTimeTool;
        // A message window with an OK button.
        std::function<void(const QString&)> notice;
        // What the settings dialog starts outside itself (web page, random pick); the system's
        // when not set.
        std::function<bool(const QUrl&)> openUrl;
        std::function<int()> random;
        std::function<QString()> timeZoneName;
    };

    CClockFrame(horvane::settings::SettingsStore& settings, Options options,
                QWidget* parent = nullptr);
    ~CClockFrame() override;

    // Interfaces of the other parts of the program.
    void ShowMessage(const QString& text);
    void OnQueryStarted();
    void OnQueryFinished();
    void RefreshDate();
    void SetTitleBar();
    void LayoutChildren();
    void SaveSettings();

    // Commands of the three menus, by id; disabled ones do nothing.
    void OnCommand(int id);
    horvane::CommandUi CommandState(int id) const;
    // Left click on the tray icon, and the "最小化" command (fromTray false).
    void ToggleHidden(bool fromTray);
    void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
    // Starts the application's exit: settings written, window closed, Exited() emitted.
    void Exit();
    // Where the start-up shows the window: not when it was left hidden with a tray to return to.
    bool StartsHidden() const { return m_bHidden; }

    // State, for the dialogs of the program and for tests.
    bool IsHidden() const { return m_bHidden; }
    bool ShowsDate() const { return m_bShowDate; }
    bool HasTitleBar() const { return m_bTitleBar; }
    bool IsTopmost() const { return m_bTopmost; }
    bool ShowsBackgroundPicture() const { return m_bShowBgImg; }
    bool IsIdle() const { return m_bIdle; }
    QString Position() const { return m_strPosition; }
    QString TimeFormat() const { return m_strTimeFormat; }
    QString DateFormat() const { return m_strDateFormat; }
    QString FontFace() const { return m_strFontFace; }
    horvane::WinRect PanelRect() const { return m_rcPanel; }
    CClockPanel* TimePanel() const { return m_pTimePanel; }
    CClockPanel* DatePanel() const { return m_pDatePanel; }
    horvane::query::CTimeCheckWnd* TimeCheck() const { return m_pTimeCheck; }
    CClockFace* Face() const { return m_pFace; }
    CZoneWatcher* ZoneWatcher() const { return m_pZoneWatcher; }
    QMenu* ContextMenu() const { return m_pContextMenu; }
    QMenu* TrayMenu() const { return m_pTrayMenu; }
    QList<QAction*> ActionsFor(int id) const;
    horvane::settings::CTimeSettingsDlg* SettingsDialog() const { return m_pSettingsDlg; }
    // The display dialogs, while open (modal).
    QDialog* OpenDialog() const { return m_pOpenDialog; }
    // Frame the window system puts around the client area (none without the title bar).
    QMargins FrameMargins() const;

signals:
    void Exited();
    // The system time zone changed (the settings dialog refreshes its zone line).
    void TimeZoneChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadSettings();
    void CreateMenus();
    void CreateTrayIcon();
    void CreateChildren();
    void ApplyWindowFlags();
    void ApplyWindowRect(const horvane::WinRect& rect);
    void SavePanelRect();
    void KeepOuterWhileFramed(const horvane::WinRect& outer);
    void UpdateCommandStates();
    void OnClockTick();
    void OnTimeZoneChanged();
    void MoveToCorner(const QString& corner);
    void ToggleTopmost();
    void ShowContextMenu(QPoint globalPos);
    void OnFacePressed(QPoint globalPos);
    void OnFaceDragged(QPoint globalPos);
    void OnResizePressed(Qt::Edges edges, QPoint globalPos);
    void StartDateTimeToolOrSay();
    void OpenSettingsDialog();
    void OpenDisplayFormatDialog();
    void OpenFontDialog();
    void OpenAbout();
    QString CorrectedText(const QString& format) const;
    horvane::WinRect ScreenRect() const;
    horvane::CommandContext MakeCommandContext() const;

    horvane::settings::SettingsStore& m_settings;
    Options m_options;

    QPointer<horvane::settings::CTimeSettingsDlg> m_pSettingsDlg; // the open settings dialog
    QPointer<QDialog> m_pOpenDialog;                              // an open display dialog
    horvane::WinRect m_rcPanel;
    QString m_strPosition;
    bool m_bHidden = false;
    bool m_bShowDate = true;
    bool m_bTitleBar = false;
    bool m_bIdle = true;
    bool m_bShowBgImg = true;
    bool m_bTopmost = false;
    QString m_strDateFormat;
    QString m_strTimeFormat;
    QString m_strFontFace;

    CClockFace* m_pFace = nullptr;
    QPointer<CClockPanel> m_pTimePanel;
    QPointer<CClockPanel> m_pDatePanel;
    horvane::query::CTimeCheckWnd* m_pTimeCheck = nullptr;
    QTimer* m_pTickTimer = nullptr;
    unsigned m_nTickCount = 0;
    QString m_strShownTime;

    QMenu* m_pContextMenu = nullptr;
    QMenu* m_pTrayMenu = nullptr;
    std::multimap<int, QAction*> m_actions;
    QSystemTrayIcon* m_pTray = nullptr;
    CZoneWatcher* m_pZoneWatcher = nullptr;

    bool m_bSettingsSaved = false;
    bool m_bRestoringRect = false;      // window flags are being changed: moves are not the user's
    std::optional<QPoint> m_dragOffset; // mouse position within the window while the face is held
    QPoint m_pressPos;                  // where the face was pressed
    bool m_bSystemMove = false;         // the window system moves the window for this press
    bool m_bManualMove = false;         // the window follows the mouse ourselves
    Qt::Edges m_resizeEdges;            // edges being dragged by ourselves
    QRect m_resizeStart;                // geometry when that resize began
    // An outer rectangle to restore once the window system has put its frame around the window
    // (the frame's size is known only then), with the margins it was last applied with.
    std::optional<horvane::WinRect> m_pendingOuter;
    QMargins m_appliedMargins;
    bool m_bPanelRectStored = false; // the shown rectangle has been written since start
};
