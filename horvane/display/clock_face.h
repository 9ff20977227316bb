#pragma once

#include <QPixmap>
#include <QWidget>

// The client area of the clock window: paints the tiled background (optionally inside a sunken
// edge) and reports the mouse to the frame. The panels and the status column are its children and
// leave their clicks to it.
class CClockFace : public QWidget
{
    Q_OBJECT

public:
    explicit CClockFace(QWidget* parent = nullptr);

    void SetTile(const QPixmap& tile);
    void SetShowPicture(bool on);
    void SetSunkenEdge(bool on);
    bool HasSunkenEdge() const { return m_bSunkenEdge; }
    // The area inside the edge, where children and the background go.
    QRect ClientRect() const;
    // Rebuilds the background for the current size.
    void BuildBackground();
    // Pixels along the window's edges that resize it (the frameless clock); 0: none.
    void SetResizeBorder(int pixels);

signals:
    void LeftPressed(QPoint globalPos);
    // A press on the resize border: the edges it grabs.
    void ResizePressed(Qt::Edges edges, QPoint globalPos);
    void LeftDragged(QPoint globalPos);
    void LeftReleased();
    void LeftDoubleClicked();
    void RightPressed(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap m_tile;
    QPixmap m_background;
    bool m_bShowPicture = true;
    bool m_bSunkenEdge = false;
    int m_nResizeBorder = 0;
};
