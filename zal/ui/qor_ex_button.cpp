/*
 * A push button that paints its own face: an icon from a PNG resource, optionally followed by
 * left-aligned text, in normal, hovered and disabled looks. SetPngIcon loads the image and works
 * out its disabled and hot variants once, so painting only chooses among them. Enter and leave
 * events track the hover state. Each paint composes the whole face in an off-screen pixmap and
 * copies it to the widget in one step.
 */
#include "zal/ui/qor_ex_button.h"

#include "zal/ui/image_effects.h"
#include "zal/ui/png_image.h"
#include "zal/ui/sys_colors.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPixmap>

namespace zal::ui {

CQORExButton::CQORExButton(QWidget* parent) : QPushButton(parent)
{
    // Qt skips erasing the background before painting; Compose fills the whole rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CQORExButton::CQORExButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CQORExButton::SetPngIcon(int resourceId, int iconSize, bool withText)
{
    icon_ = LoadPngImage(resourceId);
    // Both variants are derived from the loaded image; for a missing resource all three images are
    // null and no icon is drawn.
    disabledIcon_ = DisabledLook(icon_);
    hotIcon_ = HotLook(icon_);
    imageWidth_ = icon_.width();
    imageHeight_ = icon_.height();
    // -1 means the image's own width, which is 0 when the resource is missing.
    iconSize_ = iconSize == -1 ? imageWidth_ : iconSize;
    withText_ = withText;
    // The size hint depends on the icon size and the text flag, so the layout is told to ask
    // again.
    updateGeometry();
    update();
}

void CQORExButton::SetWithText(bool withText)
{
    if (withText_ == withText)
        return;
    withText_ = withText;
    updateGeometry();
    update();
}

void CQORExButton::SetTextColor(const QColor& color)
{
    textColor_ = color;
    update();
}

void CQORExButton::SetDisabledTextColor(const QColor& color)
{
    disabledTextColor_ = color;
    update();
}

QSize CQORExButton::sizeHint() const
{
    // Icon 16 and text 60 pixels wide give 16 + 16 + 60 + 8 = 100; with a 13-pixel font the height
    // is qMax(16, 13) + 10 = 26.
    int width = iconSize_ + 16;
    if (withText_)
        width += fontMetrics().horizontalAdvance(text()) + 8;
    return {width, qMax(iconSize_, fontMetrics().height()) + 10};
}

void CQORExButton::enterEvent(QEnterEvent* event)
{
    hot_ = true;
    update();
    QPushButton::enterEvent(event);
}

void CQORExButton::leaveEvent(QEvent* event)
{
    hot_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void CQORExButton::paintEvent(QPaintEvent*)
{
    // Composed off-screen and copied in one step, so the face never flickers.
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels so the face stays sharp at high DPI, while the pixel ratio lets
    // Compose use logical coordinates.
    QPixmap buffer(size() * dpr);
    buffer.setDevicePixelRatio(dpr);
    {
        // The painter is scoped so it finishes before the buffer is copied.
        QPainter painter(&buffer);
        Compose(painter);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void CQORExButton::Compose(QPainter& painter) const
{
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), GetSysColor(SysColor::BtnFace, this));
    painter.setFont(font());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const int s = iconSize_;
    // With text the icon sits 8 pixels from the left; without text it is centred across the width,
    // and it is always centred vertically.
    const QRect iconRect(withText_ ? 8 : (w - s) / 2, (h - s) / 2, s, s);
    QColor textColor;
    if (!isEnabled()) {
        if (!disabledIcon_.isNull())
            painter.drawImage(iconRect, disabledIcon_);
        // A colour set by the caller takes precedence over the system colour.
        textColor = disabledTextColor_.value_or(GetSysColor(SysColor::GrayText, this));
    } else {
        const QImage& image = hot_ ? hotIcon_ : icon_;
        if (!image.isNull())
            painter.drawImage(iconRect, image);
        textColor = textColor_.value_or(GetSysColor(SysColor::BtnText, this));
    }

    if (withText_) {
        // The text starts 8 pixels after the icon (8 margin + s + 8) and is elided to fit the
        // remaining width.
        const QRect textRect(s + 16, 0, w - (s + 16), h);
        const QString shown =
            painter.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width());
        painter.setPen(textColor);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

} // namespace zal::ui
