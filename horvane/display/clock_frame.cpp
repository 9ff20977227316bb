/*
 * Main clock window: it reads its place and display options from the settings store, builds a
 * CClockFace as the central widget with the status column and one or two text panels as its
 * children, and redraws the time on a timer. Menu resources become actions keyed by command id,
 * and every command passes through OnCommand, which first asks GetCommandUi whether it is enabled
 * and afterwards refreshes every action. The window's place is kept as the outer rectangle, frame
 * included: ApplyWindowRect turns it into client geometry, and move, resize and show events write
 * it back through SavePanelRect. Settings are saved once, by Exit, closeEvent or the destructor,
 * whichever runs first.
 */
#include "horvane/display/clock_frame.h"

#include "horvane/display/clock_about_dlg.h"
#include "horvane/display/clock_face.h"
#include "horvane/display/clock_panel.h"
#include "horvane/display/date_time_tool.h"
#include "horvane/display/display_format_dlg.h"
#include "horvane/display/display_formats.h"
#include "horvane/display/display_log.h"
#include "horvane/display/font_dlg.h"
#include "horvane/display/zone_watcher.h"
#include "horvane/platform/time_zone_name.h"
#include "horvane/query/time_check_wnd.h"
#include "horvane/res/images.h"
#include "horvane/res/menus.h"
#include "horvane/res/resource_ids.h"
#include "horvane/res/strings.h"
#include "horvane/settings/settings_dlg_texts.h"
#include "horvane/settings/settings_store.h"
#include "horvane/settings/time_settings_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <ctime>

using namespace horvane;
using namespace horvane::res;

namespace {

// The tick is about ten times a second, and OnClockTick redraws only when the formatted text
// changes, so a shown second lags the real one by at most one tick.
constexpr int kTickMs = 97;          // IDT_CLOCK_TICK
constexpr int kTrayTipLength = 63;   // what the notification area keeps of the tip
constexpr int kResizeBorder = 4;     // pixels along the bare clock's edges that resize it
constexpr int kFrameSettleMs = 2000; // how long the window system may take to frame the window
// Dynamic property on each command action that holds its text from the menu resource, so
// UpdateCommandStates can put it back when GetCommandUi gives no text of its own.
const char* const kMenuTextProperty = "horvaneMenuText";

} // namespace

CClockFrame::CClockFrame(settings::SettingsStore& settings, Options options, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_options(std::move(options))
{
    // Settings are read first, because the face, the menu bar, the window flags, the rectangle and
    // the children below all read the members it fills.
    LoadSettings();

    setWindowTitle(LoadString(IDS_APP_TITLE));
    setWindowIcon(LoadIcon(IDI_APP));
    setMinimumSize(1, 1);

    m_pFace = new CClockFace(this);
    m_pFace->SetShowPicture(m_bShowBgImg);
    m_pFace->SetTile(LoadBitmap(IDB_BG_TILE));
    m_pFace->SetSunkenEdge(m_bTitleBar);
    setCentralWidget(m_pFace);
    connect(m_pFace, &CClockFace::LeftPressed, this, &CClockFrame::OnFacePressed);
    connect(m_pFace, &CClockFace::LeftDragged, this, &CClockFrame::OnFaceDragged);
    // Any release ends a move or a resize, whichever of the three ways (manual move, system move,
    // manual resize) started it.
    connect(m_pFace, &CClockFace::LeftReleased, this, [this] {
        m_dragOffset.reset();
        m_bManualMove = false;
        m_bSystemMove = false;
        m_resizeEdges = {};
    });
    connect(m_pFace, &CClockFace::LeftDoubleClicked, this, &CClockFrame::SetTitleBar);
    connect(m_pFace, &CClockFace::RightPressed, this, &CClockFrame::ShowContextMenu);
    connect(m_pFace, &CClockFace::ResizePressed, this, &CClockFrame::OnResizePressed);
    // A resize border exists only without a title bar; with one, the window system's frame does
    // the resizing.
    m_pFace->SetResizeBorder(m_bTitleBar ? 0 : kResizeBorder);

    CreateMenus();
    menuBar()->setVisible(m_bTitleBar);
    CreateTrayIcon();
    // A clock hidden with no notification area to call it back would be lost.
    if (m_bHidden && !m_pTray) {
        qCInfo(lcHorvaneDisplay)
            << "No notification area: the clock is shown although it was hidden";
        m_bHidden = false;
    }

    // The menu bar's own commands ("最小化") have no pop-up to update them when opened: their
    // state must count the tray icon now that it exists.
    UpdateCommandStates();

    ApplyWindowFlags();
    // The window is not visible yet, so FrameMargins answers zero unless the options supply
    // margins, and the stored outer rectangle becomes the client geometry as it stands.
    ApplyWindowRect(m_rcPanel);
    // With a title bar the asked-for outer rectangle is remembered, so SavePanelRect can apply it
    // again once the window system has added its frame after the first show.
    if (m_bTitleBar)
        m_pendingOuter = m_rcPanel;
    // Children come after the geometry so that LayoutForClient works from the final client
    // rectangle.
    CreateChildren();

    m_pTickTimer = new QTimer(this);
    // A precise timer keeps the 97 ms ticks from being shifted by Qt's coarse timer handling,
    // which would make the seconds change unevenly.
    m_pTickTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pTickTimer, &QTimer::timeout, this, &CClockFrame::OnClockTick);
    m_pTickTimer->start(kTickMs);

    // Without the watcher OnTimeZoneChanged is never called, so neither the settings dialog nor a
    // new query follows a zone change.
    if (m_options.watchZone) {
        m_pZoneWatcher = new CZoneWatcher(this);
        connect(m_pZoneWatcher, &CZoneWatcher::ZoneChanged, this, &CClockFrame::OnTimeZoneChanged);
    }
}

CClockFrame::~CClockFrame()
{
    // Before the engine it works on goes.
    delete m_pSettingsDlg;
    // Whatever way the program ends, the display settings are kept.
    if (!m_bSettingsSaved)
        SaveSettings();
    // Deleted here, before QMainWindow's own child cleanup, after the settings have been written.
    delete m_pTray;
}

void CClockFrame::LoadSettings()
{
    const WinRect screen = ScreenRect();
    const WinRect stored{m_settings.panelRectLeft(), m_settings.panelRectTop(),
                         m_settings.panelRectRight(), m_settings.panelRectBottom()};
    // A stored rectangle that UsableStoredRect rejects gives way to the default rectangle with the
    // bottom-left position name.
    if (const auto usable = UsableStoredRect(stored, screen)) {
        m_rcPanel = *usable;
        m_strPosition = GetPositionName(m_rcPanel, screen);
    } else {
        m_rcPanel = DefaultRect(screen);
        m_strPosition = kBottomLeft;
    }

    m_bHidden = m_settings.showMinimized();
    m_bShowBgImg = m_settings.showBgImg();
    // The store keeps a formatted sample rather than the format string; TimeFormatFromSample maps
    // it back, and SaveSettings uses TimeSampleFromFormat for the reverse.
    m_strTimeFormat = TimeFormatFromSample(m_settings.timeFormat());
    m_strDateFormat = DateFormatFromSample(m_settings.dateFormat());
    m_strFontFace = m_settings.fontface();
    m_bTopmost = m_settings.topmost();
    m_bTitleBar = m_settings.titleBar();
    m_bShowDate = m_settings.showDate();
}

void CClockFrame::CreateMenus()
{
    // The lambda receives itself as its last argument so that it can recurse into nested pop-ups,
    // since a lambda cannot name itself.
    auto addItems = [this](QMenu* menu, const std::vector<MenuEntry>& items, auto& self) -> void {
        for (const MenuEntry& entry : items) {
            switch (entry.kind) {
            case MenuEntry::Kind::Separator:
                menu->addSeparator();
                break;
            case MenuEntry::Kind::Popup: {
                QMenu* sub = menu->addMenu(entry.text);
                // Each pop-up refreshes every action just before it opens, so enabled, checked and
                // text states match the moment it is shown.
                connect(sub, &QMenu::aboutToShow, this, &CClockFrame::UpdateCommandStates);
                self(sub, entry.items, self);
                break;
            }
            case MenuEntry::Kind::Command: {
                QAction* action = menu->addAction(entry.text);
                action->setProperty(kMenuTextProperty, entry.text);
                const int id = entry.id;
                connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
                // Stored under its command id, which is how UpdateCommandStates sets its state and
                // ActionsFor returns it.
                m_actions.emplace(id, action);
                break;
            }
            }
        }
    };

    // Menu 128, the menu bar: pop-ups and plain commands side by side.
    for (const MenuEntry& entry : LoadMenu(IDR_MENU_BAR)) {
        // Bar entries that are neither pop-ups nor commands, such as separators, are skipped.
        if (entry.kind == MenuEntry::Kind::Popup) {
            QMenu* menu = menuBar()->addMenu(entry.text);
            connect(menu, &QMenu::aboutToShow, this, &CClockFrame::UpdateCommandStates);
            addItems(menu, entry.items, addItems);
        } else if (entry.kind == MenuEntry::Kind::Command) {
            // A command placed directly on the bar has no pop-up whose aboutToShow would refresh
            // it; the constructor's later UpdateCommandStates and the refresh after every command
            // keep it current.
            QAction* action = menuBar()->addAction(entry.text);
            action->setProperty(kMenuTextProperty, entry.text);
            const int id = entry.id;
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            m_actions.emplace(id, action);
        }
    }

    // Menus 129 and 130: their first pop-up is what shows.
    auto firstPopup = [&](int menuId) {
        auto* menu = new QMenu(this);
        connect(menu, &QMenu::aboutToShow, this, &CClockFrame::UpdateCommandStates);
        const auto& entries = LoadMenu(menuId);
        // An empty menu resource leaves an empty menu instead of failing.
        if (!entries.empty())
            addItems(menu, entries.front().items, addItems);
        return menu;
    };
    m_pContextMenu = firstPopup(IDR_MENU_CONTEXT);
    m_pTrayMenu = firstPopup(IDR_MENU_TRAY);
    UpdateCommandStates();
}

void CClockFrame::CreateTrayIcon()
{
    // The options may force tray availability either way; otherwise Qt is asked whether a
    // notification area exists.
    const bool available = m_options.trayAvailable ? *m_options.trayAvailable
                                                   : QSystemTrayIcon::isSystemTrayAvailable();
    if (!m_options.trayIcon || !available) {
        qCDebug(lcHorvaneDisplay) << "No notification area; no tray icon";
        return;
    }
    m_pTray = new QSystemTrayIcon(LoadIcon(IDI_APP), this);
    m_pTray->setToolTip(LoadString(IDS_APP_TITLE).left(kTrayTipLength));
    m_pTray->setContextMenu(m_pTrayMenu);
    connect(m_pTray, &QSystemTrayIcon::activated, this, &CClockFrame::OnTrayActivated);
    m_pTray->show();
}

void CClockFrame::CreateChildren()
{
    // Activating the layout first gives the central face its real size, so the ClientRect read
    // next is not the size from before layout.
    if (QLayout* l = layout())
        l->activate();
    const QRect client = m_pFace->ClientRect();
    const QPoint origin = client.topLeft();
    const ChildLayout place = LayoutForClient(client.size(), m_bShowDate);

    // An injected services object is handed to the status column when the options carry one.
    if (m_options.services)
        m_pTimeCheck =
            new query::CTimeCheckWnd(m_settings, m_options.network, *m_options.services, m_pFace);
    else
        m_pTimeCheck = new query::CTimeCheckWnd(m_settings, m_options.network, m_pFace);
    m_pTimeCheck->setGeometry(place.status.ToQRect().translated(origin));
    m_pTimeCheck->show();
    connect(m_pTimeCheck, &query::CTimeCheckWnd::messageShown, this, &CClockFrame::ShowMessage);
    connect(m_pTimeCheck, &query::CTimeCheckWnd::queryStarted, this, &CClockFrame::OnQueryStarted);
    connect(m_pTimeCheck, &query::CTimeCheckWnd::queryFinished, this,
            &CClockFrame::OnQueryFinished);
    connect(m_pTimeCheck, &query::CTimeCheckWnd::dateRefreshRequested, this,
            &CClockFrame::RefreshDate);

    // LayoutForClient may give no date rectangle, and then no date panel is made even with the
    // date switched on.
    if (m_bShowDate && place.date)
        m_pDatePanel =
            new CClockPanel(CorrectedText(m_strDateFormat), m_pFace,
                            place.date->ToQRect().translated(origin), m_strFontFace, kAlignTop);
    // The panel is built with a formatted sample so its font is fitted to that, then given the
    // real corrected time.
    m_pTimePanel = new CClockPanel(FormatSampleTime(m_strTimeFormat), m_pFace,
                                   place.time.ToQRect().translated(origin), m_strFontFace,
                                   m_bShowDate ? kAlignBottom : kAlignVCenter);
    m_strShownTime = CorrectedText(m_strTimeFormat);
    m_pTimePanel->SetText(m_strShownTime);
}

void CClockFrame::LayoutChildren()
{
    // Geometry changes begin in the constructor before CreateChildren has made the panels; until
    // then there is nothing to lay out.
    if (!m_pTimePanel)
        return;
    const QRect client = m_pFace->ClientRect();
    const QPoint origin = client.topLeft();
    const ChildLayout place = LayoutForClient(client.size(), m_bShowDate);
    m_pTimeCheck->setGeometry(place.status.ToQRect().translated(origin));

    // Fonts are fitted to a fixed sample so that they do not jump with the digits; the panels
    // re-fit even when their size stays.
    auto placeTime = [&](int alignment) {
        m_pTimePanel->SetAlignment(alignment);
        m_pTimePanel->SetText(FormatSampleTime(m_strTimeFormat));
        m_pTimePanel->setGeometry(place.time.ToQRect().translated(origin));
        m_pTimePanel->Refit();
        m_strShownTime = CorrectedText(m_strTimeFormat);
        m_pTimePanel->SetText(m_strShownTime);
    };

    if (m_bShowDate && place.date) {
        const QRect dateRect = place.date->ToQRect().translated(origin);
        if (!m_pDatePanel) {
            m_pDatePanel = new CClockPanel(CorrectedText(m_strDateFormat), m_pFace, dateRect,
                                           m_strFontFace, kAlignVCenter);
            placeTime(kAlignBottom);
        } else {
            m_pDatePanel->SetText(CorrectedText(m_strDateFormat));
            m_pDatePanel->setGeometry(dateRect);
            m_pDatePanel->Refit();
            // A panel that already exists keeps its current alignment; only a newly created date
            // panel forces the time to the bottom.
            placeTime(m_pTimePanel->Alignment());
        }
    } else {
        // Turning the date off removes its panel and centres the time vertically in the whole
        // client area.
        delete m_pDatePanel;
        placeTime(kAlignVCenter);
    }
}

// Nothing is displayed here: without the dialog the line is dropped, and with it the line is only
// logged, since the dialog shows the engine's lines itself.
void CClockFrame::ShowMessage(const QString& text)
{
    // The settings dialog's log is the only place these lines are shown; the dialog takes the
    // engine's lines itself while it is open.
    if (!m_pSettingsDlg)
        return;
    qCDebug(lcHorvaneDisplay) << "Message for the settings dialog:" << text;
}

void CClockFrame::OnQueryStarted()
{
    // m_bIdle feeds MakeCommandContext, so the command table sees that a query is running.
    m_bIdle = false;
    if (m_pSettingsDlg)
        m_pSettingsDlg->EnableQueryButton(false);
}

void CClockFrame::OnQueryFinished()
{
    // The query button comes back only when the network is available.
    m_bIdle = true;
    if (m_pSettingsDlg)
        m_pSettingsDlg->EnableQueryButton(m_options.network);
}

void CClockFrame::RefreshDate()
{
    if (m_bShowDate && m_pDatePanel)
        m_pDatePanel->SetText(CorrectedText(m_strDateFormat));
}

QString CClockFrame::CorrectedText(const QString& format) const
{
    // Before CreateChildren the status column does not exist, and every formatted text is empty.
    return m_pTimeCheck ? m_pTimeCheck->FormatCorrectedTime(format) : QString();
}

void CClockFrame::OnClockTick()
{
    const QString text = CorrectedText(m_strTimeFormat);
    // Every fourth tick, 4 × 97 = 388 ms, the failure icon blinks, whether or not the text
    // changed.
    if (m_nTickCount++ % 4 == 0)
        m_pTimeCheck->BlinkFailureIcon();
    // Most ticks end here: with a seconds format the text changes about once in ten ticks.
    if (text == m_strShownTime)
        return;
    m_strShownTime = text;
    m_pTimePanel->SetText(text);
    // The progress icons blink once for each change of the shown time.
    m_pTimeCheck->BlinkProgressIcons();
    // The date follows whenever it differs, not only just after midnight: after a sleep across
    // midnight or a zone change the line would otherwise show yesterday until the next reply.
    if (m_bShowDate && m_pDatePanel) {
        const QString date = CorrectedText(m_strDateFormat);
        if (date != m_pDatePanel->Text())
            m_pDatePanel->SetText(date);
    }
}

void CClockFrame::OnTimeZoneChanged()
{
    if (m_pSettingsDlg)
        m_pSettingsDlg->RefreshTimeZone();
    emit TimeZoneChanged();
    // A zone change also starts a fresh query.
    m_pTimeCheck->StartQuery();
}

WinRect CClockFrame::ScreenRect() const
{
    // An injected screen rectangle comes before the real screen; with no primary screen at all,
    // 1024 × 768 at the origin is assumed.
    if (m_options.screenRect)
        return WinRect::FromQRect(m_options.screenRect());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return WinRect::FromQRect(screen->geometry());
    return {0, 0, 1024, 768};
}

void CClockFrame::ApplyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Tool; // no taskbar button
    if (m_bTitleBar)
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint;
    else
        flags |= Qt::FramelessWindowHint;
    if (m_bTopmost)
        flags |= Qt::WindowStaysOnTopHint;
    // Unchanged flags are left alone, because setWindowFlags hides the window and makes the window
    // system frame it anew.
    if (flags == windowFlags())
        return;
    const bool wasVisible = isVisible();
    // m_bRestoringRect keeps SavePanelRect from storing the geometry that the hide and show
    // produce.
    m_bRestoringRect = true;
    setWindowFlags(flags);
    if (wasVisible)
        show();
    m_bRestoringRect = false;
}

QMargins CClockFrame::FrameMargins() const
{
    if (!m_bTitleBar)
        return {};
    // Margins from the options replace the measurement and are used even while the window is
    // hidden.
    if (m_options.frameMargins)
        return m_options.frameMargins();
    // Measured as the gap between the frame and the client geometry; a hidden window has nothing
    // to measure, so zero is used.
    if (isVisible()) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    return {};
}

void CClockFrame::ApplyWindowRect(const WinRect& rect)
{
    // The rectangle is the outer one, frame included, as the settings keep it: the client area
    // is what lies inside the frame.
    const QMargins margins = FrameMargins();
    m_appliedMargins = margins;
    const QRect outer = rect.ToQRect();
    // An outer rectangle 200 wide and 100 high with margins 4, 30, 4, 4 gives a client 192 by 66,
    // placed 4 right and 30 below the outer corner. Width and height never drop below 1, however
    // large the margins are.
    const QRect client(outer.left() + margins.left(), outer.top() + margins.top(),
                       std::max(1, outer.width() - margins.left() - margins.right()),
                       std::max(1, outer.height() - margins.top() - margins.bottom()));
    m_bRestoringRect = true;
    setGeometry(client);
    m_bRestoringRect = false;
    // A visible window stores the result at once; a hidden one leaves that to the SavePanelRect of
    // its next show.
    if (isVisible())
        SavePanelRect();
}

void CClockFrame::SavePanelRect()
{
    if (!isVisible() || m_bRestoringRect)
        return;
    // The window system frames a window some time after it is shown: until then the outer
    // rectangle to keep is the one that was asked for.
    if (m_pendingOuter && FrameMargins() != m_appliedMargins) {
        // Example: the rectangle was applied with zero margins before the window was framed, and
        // then a 30 px title appears; the client is placed 30 lower so that the outer rectangle
        // stays where it was asked to be.
        const WinRect outer = *m_pendingOuter;
        ApplyWindowRect(outer);
        return;
    }
    const WinRect rect = WinRect::FromQRect(geometry().marginsAdded(FrameMargins()));
    const QString position = GetPositionName(rect, ScreenRect());
    // Nothing is written when neither rectangle nor position changed, but until m_bPanelRectStored
    // is set, an unchanged rectangle is still written once.
    if (rect == m_rcPanel && position == m_strPosition && m_bPanelRectStored)
        return; // nothing to write
    m_rcPanel = rect;
    m_strPosition = position;
    m_bPanelRectStored = true;
    m_settings.setPanelRect(m_rcPanel.left, m_rcPanel.top, m_rcPanel.right, m_rcPanel.bottom);
    qCDebug(lcHorvaneDisplay) << "Window at" << m_rcPanel.left << m_rcPanel.top << m_rcPanel.right
                              << m_rcPanel.bottom << m_strPosition;
}

void CClockFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // Every move goes through SavePanelRect, which skips moves made while a rectangle is being
    // applied.
    SavePanelRect();
}

void CClockFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    SavePanelRect();
    LayoutChildren();
}

void CClockFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The pending outer rectangle is dropped after the settle time; a frame that arrives later is
    // stored as it stands.
    if (m_pendingOuter)
        QTimer::singleShot(kFrameSettleMs, this, [this] { m_pendingOuter.reset(); });
    SavePanelRect();
    LayoutChildren();
}

void CClockFrame::SetTitleBar()
{
    m_bTitleBar = !m_bTitleBar;
    // The same outer rectangle, inside the screen: the frame takes its room from the client.
    const WinRect keep = KeepInside(m_rcPanel, ScreenRect());
    menuBar()->setVisible(m_bTitleBar);
    m_pFace->SetSunkenEdge(m_bTitleBar);
    m_pFace->SetResizeBorder(m_bTitleBar ? 0 : kResizeBorder);
    // Flags come before the rectangle because ApplyWindowRect reads FrameMargins for the new
    // state; margins measured right after the flag change may not be final, which
    // KeepOuterWhileFramed covers.
    ApplyWindowFlags();
    ApplyWindowRect(keep);
    KeepOuterWhileFramed(keep);
    m_settings.setTitleBar(m_bTitleBar);
    LayoutChildren();
    UpdateCommandStates();
}

void CClockFrame::KeepOuterWhileFramed(const WinRect& outer)
{
    // New window flags make the window system frame the window anew, a moment later.
    m_pendingOuter.reset();
    // Only a framed and visible window needs the later correction; otherwise the pending rectangle
    // stays cleared.
    if (m_bTitleBar && isVisible()) {
        m_pendingOuter = outer;
        QTimer::singleShot(kFrameSettleMs, this, [this] { m_pendingOuter.reset(); });
    }
}

void CClockFrame::ToggleTopmost()
{
    m_bTopmost = !m_bTopmost;
    const WinRect keep = m_rcPanel;
    ApplyWindowFlags();
    ApplyWindowRect(keep);
    KeepOuterWhileFramed(keep);
    m_settings.setTopmost(m_bTopmost);
    UpdateCommandStates();
}

void CClockFrame::MoveToCorner(const QString& corner)
{
    m_strPosition = corner;
    // A visible window's corner is computed from its real frame geometry; a hidden one from the
    // stored rectangle.
    const WinRect current = isVisible() ? WinRect::FromQRect(frameGeometry()) : m_rcPanel;
    const WinRect target = CornerRect(current, corner, ScreenRect());
    // move places the frame's top-left corner, so the target's left and top are outer coordinates.
    move(target.left, target.top);
    raise();
    // While hidden, SavePanelRect stores nothing, so the new rectangle is recorded directly.
    if (!isVisible())
        m_rcPanel = target;
    UpdateCommandStates();
}

void CClockFrame::ToggleHidden(bool fromTray)
{
    m_bHidden = !m_bHidden;
    if (m_bHidden) {
        hide();
    } else {
        show();
        // Only a show from the tray also raises and activates the window.
        if (fromTray) {
            raise();
            activateWindow();
        }
    }
    m_settings.setShowMinimized(m_bHidden);
    UpdateCommandStates();
}

// Trigger is a single click; the right button's menu comes from setContextMenu, and double and
// middle clicks do nothing.
void CClockFrame::OnTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The right button opens the tray menu by itself; other clicks mean nothing.
    if (reason == QSystemTrayIcon::Trigger)
        ToggleHidden(true);
}

void CClockFrame::OnResizePressed(Qt::Edges edges, QPoint globalPos)
{
    // Every press starts from a clean state, so nothing from a previous gesture carries over.
    m_dragOffset.reset();
    m_bSystemMove = false;
    m_resizeEdges = {};
    // With a title bar the face has no resize border, and any reported resize press is ignored.
    if (m_bTitleBar)
        return;
    // The window system's own resize is tried first; startSystemResize answers false where it is
    // not supported.
    if (QWindow* window = windowHandle(); window && window->startSystemResize(edges))
        return;
    // The window system cannot resize it for us: follow the mouse.
    m_resizeEdges = edges;
    // The manual resize keeps the start geometry and press position; OnFaceDragged applies the
    // mouse's travel to them.
    m_resizeStart = geometry();
    m_pressPos = globalPos;
}

void CClockFrame::OnFacePressed(QPoint globalPos)
{
    m_dragOffset.reset();
    m_bSystemMove = false;
    m_resizeEdges = {};
    if (m_bTitleBar)
        return;
    // Without a title bar the clock is moved by its face. The move starts only once the mouse
    // travels, so that a double click still reaches the face.
    m_pressPos = globalPos;
    // Offset from the frame's corner to the pointer, so the window keeps the same spot under the
    // mouse while it follows.
    m_dragOffset = globalPos - frameGeometry().topLeft();
}

void CClockFrame::OnFaceDragged(QPoint globalPos)
{
    if (m_resizeEdges) {
        // The minimum size is at least 60 by 40, so the clock cannot be dragged down to nothing.
        setGeometry(ResizedGeometry(m_resizeStart, m_resizeEdges, globalPos - m_pressPos,
                                    minimumSizeHint().expandedTo(QSize(60, 40))));
        return;
    }
    // A move needs a press recorded by OnFacePressed, no title bar and no system move already
    // running.
    if (!m_dragOffset || m_bTitleBar || m_bSystemMove)
        return;
    // Until the mouse has travelled the drag distance from the press, measured as a Manhattan
    // length, nothing moves: with a distance of 10, a travel of (3, 4) counts 7 and is ignored.
    if (!m_bManualMove &&
        (globalPos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // The system move is tried once per press; once it starts, the window system follows the mouse
    // and further drag signals are ignored. If it fails, the manual move carries on for the rest
    // of the press.
    if (QWindow* window = windowHandle(); window && !m_bManualMove && window->startSystemMove()) {
        m_bSystemMove = true;
        return;
    }
    // The window system cannot move it for us: follow the mouse.
    m_bManualMove = true;
    move(globalPos - *m_dragOffset);
}

void CClockFrame::ShowContextMenu(QPoint globalPos)
{
    UpdateCommandStates();
    const int width = m_pContextMenu->sizeHint().width();
    // The menu is centred horizontally on the click, with its top at the click's height.
    m_pContextMenu->popup(QPoint(globalPos.x() - width / 2, globalPos.y()));
}

CommandContext CClockFrame::MakeCommandContext() const
{
    CommandContext c;
    c.network = m_options.network;
    c.idle = m_bIdle;
    // Before the status column exists, automatic correction counts as on and the offset as 0.
    c.autoCorrect = m_pTimeCheck ? m_pTimeCheck->IsAutoCorrect() : true;
    c.offset = m_pTimeCheck ? m_pTimeCheck->GetOffset() : 0.0;
    c.settingsOpen = !m_pSettingsDlg.isNull();
    c.titleBar = m_bTitleBar;
    c.topmost = m_bTopmost;
    c.position = m_strPosition;
    c.hidden = m_bHidden;
    c.trayAvailable = m_pTray != nullptr;
    return c;
}

CommandUi CClockFrame::CommandState(int id) const
{
    return GetCommandUi(id, MakeCommandContext());
}

void CClockFrame::UpdateCommandStates()
{
    const CommandContext context = MakeCommandContext();
    for (const auto& [id, action] : m_actions) {
        const CommandUi ui = GetCommandUi(id, context);
        action->setEnabled(ui.enabled);
        action->setCheckable(ui.checkable);
        action->setChecked(ui.checked);
        // An empty text from GetCommandUi restores the resource text, so a command renamed for one
        // state gets its name back.
        action->setText(ui.text.isEmpty() ? action->property(kMenuTextProperty).toString()
                                          : ui.text);
    }
}

QList<QAction*> CClockFrame::ActionsFor(int id) const
{
    QList<QAction*> list;
    const auto [first, last] = m_actions.equal_range(id);
    for (auto it = first; it != last; ++it)
        list.append(it->second);
    return list;
}

void CClockFrame::OnCommand(int id)
{
    // Every path into a command, from the bar, the pop-ups or the tray, passes this gate, so a
    // disabled command does nothing.
    if (!CommandState(id).enabled)
        return;
    switch (id) {
    case ID_QUERY_TIME:
        m_pTimeCheck->StartQuery();
        break;
    case ID_CORRECT_CLOCK:
        m_pTimeCheck->CorrectSystemClock();
        break;
    case ID_TIME_SETTINGS:
        OpenSettingsDialog();
        break;
    case ID_TIME_ZONE:
        StartDateTimeToolOrSay();
        break;
    case ID_APP_EXIT:
        Exit();
        break;
    case ID_DISPLAY_FORMAT:
        OpenDisplayFormatDialog();
        break;
    case ID_FONT:
        OpenFontDialog();
        break;
    case ID_TITLE_BAR:
        SetTitleBar();
        break;
    case ID_TOPMOST:
        ToggleTopmost();
        break;
    case ID_TOP_LEFT:
        MoveToCorner(kTopLeft);
        break;
    case ID_BOTTOM_LEFT:
        MoveToCorner(kBottomLeft);
        break;
    case ID_TOP_RIGHT:
        MoveToCorner(kTopRight);
        break;
    case ID_BOTTOM_RIGHT:
        MoveToCorner(kBottomRight);
        break;
    case ID_MINIMIZE:
        ToggleHidden(false);
        break;
    case ID_APP_ABOUT:
        OpenAbout();
        break;
    default:
        break;
    }
    // States are refreshed after every command, since most of them change what the command table
    // answers.
    UpdateCommandStates();
}

void CClockFrame::StartDateTimeToolOrSay()
{
    const bool started = m_options.dateTimeTool ? m_options.dateTimeTool() : StartDateTimeTool();
    if (started)
        return;
    // Otherwise nothing at all would happen on screen.
    const QString text = QString::fromUtf8(settings::text::kNoDateTimeTool);
    // Without a date-time tool the user is told so, through the notice hook when the options give
    // one.
    if (m_options.notice)
        m_options.notice(text);
    else
        QMessageBox::information(this, LoadString(IDS_APP_TITLE), text);
}

void CClockFrame::OpenSettingsDialog()
{
    // Only one settings dialog at a time: a second request does nothing while it is open.
    if (m_pSettingsDlg)
        return;
    settings::CTimeSettingsDlg::Hooks hooks;
    // Hooks fall back to the real date-time tool and the system's zone name when the options give
    // none.
    hooks.openDateTimeTool =
        m_options.dateTimeTool ? m_options.dateTimeTool : std::function<bool()>(StartDateTimeTool);
    hooks.openUrl = m_options.openUrl;
    hooks.random = m_options.random;
    hooks.timeZoneName = m_options.timeZoneName
                             ? m_options.timeZoneName
                             : std::function<QString()>(platform::SystemTimeZoneName);
    hooks.notice = [this](const QString& text) {
        if (m_options.notice)
            m_options.notice(text);
        else
            QMessageBox::information(m_pSettingsDlg, LoadString(IDS_APP_TITLE), text);
    };
    m_pSettingsDlg =
        new settings::CTimeSettingsDlg(m_pTimeCheck->engine(), m_settings, std::move(hooks), this);
    // The refresh is queued so that it runs after the dialog is gone, when settingsOpen reads
    // false.
    connect(m_pSettingsDlg, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &CClockFrame::UpdateCommandStates); });
    m_pSettingsDlg->show();
    UpdateCommandStates();
}

void CClockFrame::OpenDisplayFormatDialog()
{
    CDisplayFormatDlg dialog(TimeFormatIndex(m_strTimeFormat), DateFormatIndex(m_strDateFormat),
                             m_bShowDate, this);
    // m_pOpenDialog points at the dialog on the stack only while exec runs.
    m_pOpenDialog = &dialog;
    const int result = dialog.exec();
    m_pOpenDialog = nullptr;
    if (result != QDialog::Accepted)
        return;
    m_strTimeFormat =
        QString::fromLatin1(kTimeFormats[static_cast<size_t>(dialog.TimeIndex())].format);
    m_strDateFormat =
        QString::fromLatin1(kDateFormats[static_cast<size_t>(dialog.DateIndex())].format);
    m_bShowDate = dialog.ShowDate();
    // LayoutChildren refits both panels to the samples of the new formats before the choice is
    // stored.
    LayoutChildren();
    m_settings.setTimeFormat(TimeSampleFromFormat(m_strTimeFormat));
    m_settings.setDateFormat(DateSampleFromFormat(m_strDateFormat));
    m_settings.setShowDate(m_bShowDate);
}

void CClockFrame::OpenFontDialog()
{
    CMyFontDialog dialog(
        m_strFontFace, m_strTimeFormat,
        [this](const QString& format) { return CorrectedText(format); }, {}, this);
    m_pOpenDialog = &dialog;
    const int result = dialog.exec();
    m_pOpenDialog = nullptr;
    if (result != QDialog::Accepted)
        return;
    const QString face = dialog.SelectedFace();
    // An empty or unchanged face changes nothing and writes nothing.
    if (face.isEmpty() || face == m_strFontFace)
        return;
    m_strFontFace = face;
    m_pTimePanel->SetFontFace(face);
    if (m_pDatePanel)
        m_pDatePanel->SetFontFace(face);
    m_settings.setFontface(face);
}

void CClockFrame::OpenAbout()
{
    CClockAboutDlg about(m_bShowBgImg, this);
    // Modal: the dialog lives on the stack and is gone when exec returns.
    about.exec();
}

void CClockFrame::SaveSettings()
{
    // The tick timer stops first, so no redraw runs while the program ends.
    m_pTickTimer->stop();
    m_settings.setFontface(m_strFontFace);
    m_settings.setTimeFormat(TimeSampleFromFormat(m_strTimeFormat));
    m_settings.setDateFormat(DateSampleFromFormat(m_strDateFormat));
    m_settings.setTopmost(m_bTopmost);
    m_settings.setTitleBar(m_bTitleBar);
    m_settings.setShowDate(m_bShowDate);
    m_settings.setShowBgImg(m_bShowBgImg);
    // Marks the settings as written, so closeEvent and the destructor do not write them again.
    m_bSettingsSaved = true;
}

void CClockFrame::Exit()
{
    SaveSettings();
    // close leads to closeEvent, which finds the settings saved, hides the tray icon and emits
    // Exited; the application quits on that signal through a queued connection.
    close();
}

void CClockFrame::closeEvent(QCloseEvent* event)
{
    if (!m_bSettingsSaved)
        SaveSettings();
    // The close is always accepted, with no confirmation asked.
    event->accept();
    // Hiding the icon removes it from the notification area now, not only when the window is
    // deleted.
    if (m_pTray)
        m_pTray->hide();
    emit Exited();
}
