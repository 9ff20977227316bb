#include "zal/app/zal_dlg.h"

#include "zal/app/unix_signal_closer.h"
#include "zal/app/zal_app.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace zal {

CZALDlg::CZALDlg(CZALApp* app, QWidget* parent) : QDialog(parent), m_app(app)
{
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(320, 300);
    auto* closer = new UnixSignalCloser(this);
    connect(closer, &UnixSignalCloser::closeRequested, this, &QWidget::close);
    m_app->BuildCurrentUserGroups();
}

void CZALDlg::ApplyPlacement(QWidget* window, const WindowSettings& s)
{
    if (s.right - s.left < 10 && s.bottom - s.top < 10) {
        window->resize(1150, 688);
        if (QScreen* screen =
                window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
            QRect r(QPoint(0, 0), window->size());
            r.moveCenter(screen->availableGeometry().center());
            window->move(r.topLeft());
        }
    } else if (s.isMax != 0) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    } else {
        window->setGeometry(s.left, s.top, s.right - s.left, s.bottom - s.top);
    }
}

void CZALDlg::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        ApplyPlacement(this, m_app->Settings);
    }
    QDialog::showEvent(event);
}

void CZALDlg::StorePlacement()
{
    if (!m_placed || isMinimized())
        return;
    if (isMaximized()) {
        m_app->Settings.isMax = 1;
        return;
    }
    m_app->Settings.setRect(geometry());
    m_app->Settings.isMax = 0;
}

void CZALDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    StorePlacement();
}

void CZALDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    StorePlacement();
}

void CZALDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        StorePlacement();
}

void CZALDlg::closeEvent(QCloseEvent* event)
{
    // The rectangle is kept also when maximised, so that the next start knows both.
    if (m_placed && !isMinimized())
        m_app->Settings.setRect(geometry());
    QDialog::closeEvent(event);
    if (event->isAccepted())
        done(QDialog::Rejected);
}

} // namespace zal
