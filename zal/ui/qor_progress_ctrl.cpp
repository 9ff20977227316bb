/*
 * Draws a progress bar by painting the background into an off-screen pixmap and then choosing the
 * classic or themed look through ThemeActive. Setters store their value and request a repaint.
 * StartAnimation runs a QBasicTimer whose events reach Tick through timerEvent; each tick moves
 * offset_ right and wraps it to just left of the widget. Both looks use FilledWidth for the
 * determinate bar and offset_ for the marquee block or the highlight band. Colours left invalid
 * fall back to the palette through GetSysColor.
 */
#include "zal/ui/qor_progress_ctrl.h"

#include "zal/ui/private_messages.h"
#include "zal/ui/sys_colors.h"
#include "zal/ui/ui_environment.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTimerEvent>
#include <cmath>

namespace zal::ui {

CQORProgressCtrl::CQORProgressCtrl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // the paint covers everything: no erasing
}

void CQORProgressCtrl::SetRange(float minimum, float maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
    update();
}

void CQORProgressCtrl::SetPos(float position)
{
    position_ = position;
    update();
    // The notice depends only on the integer part, not on the range: with range 0..200, position
    // 100.7 (half full) still posts it, and 99.99 does not. NaN and infinity are excluded, and a
    // repeated SetPos(100) posts again each time.
    if (std::isfinite(position) && std::trunc(position) == 100.0f && parentWidget())
        QCoreApplication::postEvent(parentWidget(), new PrivateMessageEvent(kMsgBarFull));
}

void CQORProgressCtrl::SetMarquee(bool marquee)
{
    marquee_ = marquee;
    update();
}

void CQORProgressCtrl::RestartHighlight()
{
    // The start offset depends on the current mode's part width, so call this after SetMarquee to
    // start the right part fully out of view.
    offset_ = -MovingPartWidth();
    update();
}

void CQORProgressCtrl::StartAnimation(int periodMs)
{
    // Timer events arrive in timerEvent, which tells them apart by this timer's id.
    timer_.start(periodMs, this);
}

void CQORProgressCtrl::StopAnimation()
{
    timer_.stop();
}

void CQORProgressCtrl::Tick()
{
    offset_ += kAnimationStep;
    // The part wraps only after its left edge has passed the right edge. For example, at width 200
    // and step 8, the offset goes -100, -92, … and after 38 ticks reaches 204, which is above 200,
    // so it resets to -100.
    if (width() < offset_)
        offset_ = -MovingPartWidth();
    update();
}

void CQORProgressCtrl::SetBackgroundColor(const QColor& color)
{
    background_ = color;
    update();
}

void CQORProgressCtrl::SetBarColor(const QColor& color)
{
    bar_ = color;
    update();
}

int CQORProgressCtrl::FilledWidth(float position, float minimum, float maximum, int clientWidth)
{
    const float span = maximum - minimum;
    // !(span > 0) also catches a NaN span and a reversed range, besides an empty one.
    if (!(span > 0) || !std::isfinite(position))
        return 0;
    // The value is computed in double and then clamped. For example, range 0..100, position 25 and
    // width 200 give 50; position 150 gives 300, clamped to 200; position -10 gives 0.
    const double filled = std::round(double(position - minimum) * clientWidth / span);
    return int(qBound(0.0, filled, double(clientWidth)));
}

void CQORProgressCtrl::timerEvent(QTimerEvent* event)
{
    // Timers not started here are passed on to the base class.
    if (event->timerId() == timer_.timerId())
        Tick();
    else
        QWidget::timerEvent(event);
}

void CQORProgressCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width changes the filled length and the marquee clipping, so everything is redrawn.
    update();
}

void CQORProgressCtrl::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    // The buffer is sized in device pixels, and its pixel ratio lets the painter keep working in
    // logical coordinates.
    QPixmap buffer(size() * dpr);
    buffer.setDevicePixelRatio(dpr);
    {
        // The painter lives in its own scope so that it has ended before the buffer is drawn onto
        // the widget.
        QPainter painter(&buffer);
        painter.fillRect(rect(), background_.isValid() ? background_
                                                       : GetSysColor(SysColor::BtnFace, this));
        if (ThemeActive())
            ComposeThemed(painter);
        else
            ComposeClassic(painter);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void CQORProgressCtrl::ComposeClassic(QPainter& painter) const
{
    const int w = width();
    const int h = height();
    // Sunken edge: shadow above and left, light below and right.
    painter.setPen(GetSysColor(SysColor::BtnShadow, this));
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(0, 0, 0, h - 1);
    painter.setPen(GetSysColor(SysColor::BtnHighlight, this));
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    // Inside the one-pixel sunken edge.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    const QColor barColor = bar_.isValid() ? bar_ : GetSysColor(SysColor::Highlight, this);

    if (marquee_) {
        // The block is clipped to the inner area. For example, offset -40 and width 100 give
        // columns 1 to 59.
        const int left = qMax(offset_, inner.left());
        const int right = qMin(offset_ + marqueeBlockWidth_, inner.right() + 1);
        if (right > left)
            painter.fillRect(QRect(left, inner.top(), right - left, inner.height()), barColor);
        return;
    }
    // The fill is measured on the whole width and then cut at the inner right edge. At width 200
    // and a full bar, this gives left 1, right min(201, 199) = 199, so columns 1 to 198 are
    // filled.
    const int filled = FilledWidth(position_, minimum_, maximum_, w);
    const int right = qMin(inner.left() + filled, inner.right() + 1);
    if (right > inner.left())
        painter.fillRect(QRect(inner.left(), inner.top(), right - inner.left(), inner.height()),
                         barColor);
}

void CQORProgressCtrl::ComposeThemed(QPainter& painter) const
{
    QStyleOptionProgressBar opt;
    opt.initFrom(this);
    opt.rect = rect();
    // The groove is drawn empty (progress 0 of 0..1). drawBar then draws each piece with progress
    // 1, so the style fills exactly the rectangle it is given.
    opt.minimum = 0;
    opt.maximum = 1;
    opt.progress = 0;
    opt.textVisible = false;
    opt.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_ProgressBarGroove, &opt, &painter, this);

    const QRect inner = rect().adjusted(1, 1, -1, -1);
    auto drawBar = [&](const QRect& r) {
        QStyleOptionProgressBar bar = opt;
        bar.rect = r;
        bar.progress = 1;
        style()->drawControl(QStyle::CE_ProgressBarContents, &bar, &painter, this);
    };

    if (marquee_) {
        // The block spans the full height and is then cut to the inner area, which drops the
        // border rows and any part off either end.
        const QRect block = QRect(offset_, 0, marqueeBlockWidth_, height()).intersected(inner);
        if (!block.isEmpty())
            drawBar(block);
        return;
    }
    const int filled = FilledWidth(position_, minimum_, maximum_, width());
    // The fill starts at the inner left edge and is cut before the last column.
    const QRect filledRect =
        QRect(inner.left(), 0, filled, height()).intersected(rect().adjusted(0, 0, -1, 0));
    if (filledRect.isEmpty())
        return;
    drawBar(filledRect);
    // No highlight runs over a bar that sits exactly at the maximum; this is an exact float
    // comparison.
    if (position_ == maximum_)
        return;
    // The running highlight: a soft band of light over the filled part.
    const QRect band = QRect(offset_, inner.top(), highlightWidth_, inner.height())
                           .intersected(filledRect.adjusted(1, 1, -1, -1));
    if (band.isEmpty())
        return;
    // The gradient is anchored at offset_, not at the clipped band, so the brightest point (alpha
    // 150 at the middle) stays centred on the moving part even when the band is cut.
    QLinearGradient glow(offset_, 0, offset_ + highlightWidth_, 0);
    glow.setColorAt(0.0, QColor(255, 255, 255, 0));
    glow.setColorAt(0.5, QColor(255, 255, 255, 150));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.fillRect(band, glow);
}

} // namespace zal::ui
