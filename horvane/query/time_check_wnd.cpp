/*
 * Paints the engine's query status as icons in the 18 x 90 column and gives each icon row a
 * click-to-open help text. The engine is made here as a child object and its signals are passed on
 * under this window's own names; status changes only trigger repaints. Blinking works through
 * painting: BlinkFailureIcon and BlinkProgressIcons repaint one row, and every paint hands the
 * engine the partner status for the next one. Help and clock-error texts open in timed message
 * windows, at most one of each, which clear this window's pointer to them when they close.
 */
#include "horvane/query/time_check_wnd.h"

#include "horvane/display/timed_message_dlg.h"
#include "horvane/query/query_status.h"
#include "horvane/query/query_texts.h"
#include "horvane/query/status_icons.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>

namespace horvane::query {

namespace {
constexpr int kColumnWidth = 18;
constexpr int kColumnHeight = 90;
// Seconds handed to the timed message windows for help and for clock-error texts.
constexpr int kHelpSeconds = 15;
constexpr int kErrorSeconds = 30;

// The area of one icon row that a blink repaints.
QRect RowArea(int top)
{
    // The rect is 20 pixels wide, wider than the 18-pixel column, so it covers the whole row
    // width.
    return QRect(0, top, 20, 20);
}
} // namespace

// Delegates to the other constructor with the real services.
CTimeCheckWnd::CTimeCheckWnd(settings::SettingsStore& settings, bool networkAvailable,
                             QWidget* parent)
    : CTimeCheckWnd(settings, networkAvailable, TimeCheckServices::system(), parent)
{}

CTimeCheckWnd::CTimeCheckWnd(settings::SettingsStore& settings, bool networkAvailable,
                             TimeCheckServices services, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kColumnWidth, kColumnHeight);
    setMouseTracking(true);
    // No background of its own: the clock's picture shows between the icons.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);

    // The engine has no widgets: its beeps and notices are this window's.
    if (!services.beep) {
        services.beep = [] { QApplication::beep(); };
    }
    if (!services.alert) {
        // The notice is modal and parented to this window.
        services.alert = [this](const QString& text) {
            QMessageBox::warning(this, QString(), text, QMessageBox::Ok);
        };
    }
    // The services are moved into the engine, so the local copy is no longer used after this.
    m_pEngine = new TimeCheckEngine(settings, std::move(services), networkAvailable, this);
    TimeCheckEngine* e = m_pEngine;
    connect(e, &TimeCheckEngine::messageShown, this, &CTimeCheckWnd::messageShown);
    connect(e, &TimeCheckEngine::queryStarted, this, &CTimeCheckWnd::queryStarted);
    connect(e, &TimeCheckEngine::queryFinished, this, &CTimeCheckWnd::queryFinished);
    connect(e, &TimeCheckEngine::dateRefreshRequested, this, &CTimeCheckWnd::dateRefreshRequested);
    connect(e, &TimeCheckEngine::applySettingsRequested, this,
            &CTimeCheckWnd::applySettingsRequested);
    connect(e, &TimeCheckEngine::offsetDisplayChanged, this, &CTimeCheckWnd::offsetDisplayChanged);
    connect(e, &TimeCheckEngine::periodicCheckFailed, this, &CTimeCheckWnd::periodicCheckFailed);
    // The status argument is dropped: a full repaint is enough, since paintEvent reads the status
    // itself.
    connect(e, &TimeCheckEngine::statusChanged, this, [this] { update(); });
    // Clock-correction failures open the timed error window; while one is open, further texts are
    // dropped.
    connect(e, &TimeCheckEngine::clockCorrectionFailed, this, &CTimeCheckWnd::OpenErrorWindow);
}

// Deleting a null pointer does nothing, so a window that never opened or has already closed is
// skipped.
CTimeCheckWnd::~CTimeCheckWnd()
{
    // Closed now, while the pointers they clear still exist.
    delete m_pHelpWnd;
    delete m_pErrorWnd;
}

void CTimeCheckWnd::BlinkFailureIcon()
{
    const int status = GetStatus();
    // Only statuses 1 and 2 blink the failure icon, which sits in row 4.
    if (status == 1 || status == 2) {
        update(RowArea(4 * kStatusRowHeight));
    }
}

void CTimeCheckWnd::BlinkProgressIcons()
{
    // Each pair of blink partners repaints its own row: 3/4 row 0, 5/6 row 1, 8/9 row 3; status 7
    // and every other value repaint nothing.
    switch (GetStatus()) {
    case 3:
    case 4:
        update(RowArea(0));
        break;
    case 5:
    case 6:
        update(RowArea(kStatusRowHeight));
        break;
    case 8:
    case 9:
        update(RowArea(3 * kStatusRowHeight));
        break;
    default:
        break;
    }
}

void CTimeCheckWnd::paintEvent(QPaintEvent*)
{
    // The TCP flag is passed because Time over TCP selects different icons for the same status.
    const StatusIcons icons = IconsForStatus(GetStatus(), m_pEngine->IsTimeOverTcp());
    QPainter painter(this);
    for (int icon : icons.icons) {
        // Each icon is drawn 1 pixel in from the left and 1 pixel below its row's top; an icon in
        // row 2 lands at y = 2 * kStatusRowHeight + 1.
        painter.drawPixmap(1, StatusIconRow(icon) * kStatusRowHeight + 1, StatusIconPixmap(icon));
    }
    // Each paint of a blinking value switches it to its partner.
    m_pEngine->SetStatusQuietly(icons.nextStatus);
}

QString CTimeCheckWnd::HelpTextAt(int y) const
{
    // Negative positions have no row and no help.
    if (y < 0) {
        return {};
    }
    // The row index is y divided by the row height; StatusHelpText returns empty for rows without
    // help at the current status.
    return StatusHelpText(y / kStatusRowHeight, GetStatus(), m_pEngine->IsTimeOverTcp(), GetHost());
}

void CTimeCheckWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QString help = HelpTextAt(event->position().toPoint().y());
        if (!help.isEmpty()) {
            // A click while a help window is already open is still accepted, but no second window
            // is made.
            if (m_pHelpWnd == nullptr) {
                m_pHelpWnd = new display::CTimedMessageDlg(
                    this, QString::fromUtf8(text::kHelpCaption), help, kHelpSeconds, &m_pHelpWnd);
            }
            // Called after the window is opened, so the cursor drops back to the arrow while help
            // is shown.
            UpdateCursor(event->position().toPoint().y());
            event->accept();
            return;
        }
    }
    // Left clicks without help (the clock is dragged by them) and right clicks: the frame's.
    event->ignore();
}

void CTimeCheckWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks are never handled here, whatever row they hit.
    event->ignore(); // the frame toggles its title bar
}

void CTimeCheckWnd::mouseMoveEvent(QMouseEvent* event)
{
    // The event is still ignored after the cursor update, so the frame receives moves too, for
    // example while the clock is dragged.
    UpdateCursor(event->position().toPoint().y());
    event->ignore();
}

void CTimeCheckWnd::UpdateCursor(int y)
{
    // The help cursor shows only while no help window is open and the row under the pointer has
    // help.
    const bool help = m_pHelpWnd == nullptr && !HelpTextAt(y).isEmpty();
    setCursor(help ? Qt::WhatsThisCursor : Qt::ArrowCursor);
}

void CTimeCheckWnd::OpenErrorWindow(const QString& text)
{
    if (m_pErrorWnd != nullptr) {
        return; // one at a time
    }
    // Passing the member's address lets the dialog reset m_pErrorWnd to null when it closes, which
    // reopens the way for the next error.
    m_pErrorWnd = new display::CTimedMessageDlg(this, QString::fromUtf8(text::kClockErrorCaption),
                                                text, kErrorSeconds, &m_pErrorWnd);
}

} // namespace horvane::query
