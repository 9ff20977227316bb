/*
 * A widget that draws a cached background pixmap inside an optional sunken edge and turns mouse
 * events into signals for the frame window. The pixmap is rebuilt whenever the tile, the picture
 * flag, the edge or the size changes, and paintEvent rebuilds it again if it no longer matches the
 * client rectangle. A left press inside the resize border is reported as a resize with the edges
 * grabbed; other left presses, drags, releases, double clicks and right presses go out as plain
 * signals carrying global positions.
 */
#include "horvane/display/clock_face.h"

#include "horvane/display/background.h"
#include "horvane/display/window_geometry.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
constexpr int kEdgeWidth = 2; // the sunken client edge the framed window shows
}

CClockFace::CClockFace(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the widget before painting; paintEvent draws the background and the edge
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking stays off until a resize border is set, so moves with no button held are not
    // delivered.
    setMouseTracking(false);
}

void CClockFace::SetTile(const QPixmap& tile)
{
    m_tile = tile;
    BuildBackground();
}

void CClockFace::SetShowPicture(bool on)
{
    m_bShowPicture = on;
    BuildBackground();
}

void CClockFace::SetSunkenEdge(bool on)
{
    m_bSunkenEdge = on;
    BuildBackground();
}

QRect CClockFace::ClientRect() const
{
    const int edge = m_bSunkenEdge ? kEdgeWidth : 0;
    // With the edge on, a 200 × 100 face gives a client rectangle of 196 × 96 at (2, 2).
    return rect().adjusted(edge, edge, -edge, -edge);
}

void CClockFace::BuildBackground()
{
    m_background = horvane::BuildBackground(ClientRect().size(), m_tile, m_bShowPicture);
    update();
}

void CClockFace::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect client = ClientRect();
    // A cached pixmap whose size no longer matches the client rectangle is rebuilt here, so a
    // stale cache is never drawn.
    if (m_background.size() != client.size())
        m_background = horvane::BuildBackground(client.size(), m_tile, m_bShowPicture);
    painter.setClipRegion(event->region());
    painter.drawPixmap(client.topLeft(), m_background);
    if (m_bSunkenEdge) {
        QStyleOptionFrame option;
        option.initFrom(this);
        option.rect = rect();
        option.lineWidth = kEdgeWidth;
        option.midLineWidth = 0;
        // The edge is drawn over the whole widget, around the client area where the pixmap went.
        option.state |= QStyle::State_Sunken;
        option.frameShape = QFrame::StyledPanel;
        style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    }
}

void CClockFace::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilt without update(), since a resize brings its own repaint.
    m_background = horvane::BuildBackground(ClientRect().size(), m_tile, m_bShowPicture);
}

void CClockFace::SetResizeBorder(int pixels)
{
    m_nResizeBorder = pixels;
    // Tracking is needed only to change the cursor over the border; turning it off also clears a
    // cursor left from the last hover.
    setMouseTracking(pixels > 0);
    if (pixels <= 0)
        unsetCursor();
}

void CClockFace::mousePressEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    const Qt::Edges edges =
        horvane::ResizeEdgesAt(event->position().toPoint(), size(), m_nResizeBorder);
    // A left press inside the border reports a resize instead of a plain press; other buttons are
    // ignored.
    if (event->button() == Qt::LeftButton && edges)
        emit ResizePressed(edges, global);
    else if (event->button() == Qt::LeftButton)
        emit LeftPressed(global);
    else if (event->button() == Qt::RightButton)
        emit RightPressed(global);
}

void CClockFace::mouseMoveEvent(QMouseEvent* event)
{
    // With the left button held, every move is a drag whatever lies under the mouse; the frame
    // decides whether that moves or resizes.
    if (event->buttons() & Qt::LeftButton) {
        emit LeftDragged(event->globalPosition().toPoint());
        return;
    }
    const Qt::Edges edges =
        horvane::ResizeEdgesAt(event->position().toPoint(), size(), m_nResizeBorder);
    // Corners are tested first so that a point in two borders gets a diagonal cursor: top-left and
    // bottom-right share one diagonal, top-right and bottom-left the other.
    if ((edges & Qt::LeftEdge && edges & Qt::TopEdge) ||
        (edges & Qt::RightEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((edges & Qt::RightEdge && edges & Qt::TopEdge) ||
             (edges & Qt::LeftEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void CClockFace::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit LeftReleased();
}

void CClockFace::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit LeftDoubleClicked();
}
