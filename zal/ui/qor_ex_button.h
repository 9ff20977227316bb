#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <optional>

namespace zal::ui {

// Push button drawn by the program: a PNG icon, optionally the button's text to its right, a
// brighter icon while the mouse is over it and a grey, paler one when disabled.
class CQORExButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CQORExButton(QWidget* parent = nullptr);
    explicit CQORExButton(const QString& text, QWidget* parent = nullptr);

    // Loads PNG resource `resourceId` as the icon, drawn at `iconSize` pixels (-1: the image's
    // own width), and whether the text is drawn beside it. A missing resource leaves no icon.
    void SetPngIcon(int resourceId, int iconSize = -1, bool withText = false);

    // The text beside the icon on or off (the main window's toolbar switches it by width).
    void SetWithText(bool withText);
    bool WithText() const { return withText_; }

    int IconSize() const { return iconSize_; }
    QSize ImageSize() const { return {imageWidth_, imageHeight_}; }
    bool HasIcon() const { return !icon_.isNull(); }
    bool IsHot() const { return hot_; }

    // Text colours; by default the palette's button text and grey text.
    void SetTextColor(const QColor& color);
    void SetDisabledTextColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Compose(QPainter& painter) const;

    bool hot_ = false;
    int iconSize_ = 30;
    bool withText_ = false;
    QImage icon_; // decoded once, with the two looks derived from it
    QImage disabledIcon_;
    QImage hotIcon_;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    std::optional<QColor> textColor_;
    std::optional<QColor> disabledTextColor_;
};

} // namespace zal::ui
