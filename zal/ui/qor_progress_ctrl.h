#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

namespace zal::ui {

// Progress bar drawn by the program: either a block that moves endlessly (marquee) or a bar that
// fills up to the position with a highlight running across the filled part. The owner sets range
// and mode before showing it and starts the animation (every 30 ms).
class CQORProgressCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kAnimationPeriodMs = 30;
    static constexpr int kAnimationStep = 8; // pixels per tick
    static constexpr int kMovingPartWidth = 100;

    explicit CQORProgressCtrl(QWidget* parent = nullptr);

    void SetRange(float minimum, float maximum);
    float Minimum() const { return minimum_; }
    float Maximum() const { return maximum_; }

    // Stores the position and repaints. A position whose integer part is 100 posts
    // kMsgBarFull (1125) to the parent widget, once per call.
    void SetPos(float position);
    float GetPos() const { return position_; }

    void SetMarquee(bool marquee);
    bool IsMarquee() const { return marquee_; }

    // Starts the moving part again from beyond the left edge.
    void RestartHighlight();

    void StartAnimation(int periodMs = kAnimationPeriodMs);
    void StopAnimation();
    bool IsAnimating() const { return timer_.isActive(); }
    // One animation step: the moving part advances and wraps round past the right edge.
    void Tick();
    int Offset() const { return offset_; }

    void SetBackgroundColor(const QColor& color);
    void SetBarColor(const QColor& color);

    // round((position - minimum) * clientWidth / (maximum - minimum)), kept within 0..clientWidth;
    // 0 for an empty range.
    static int FilledWidth(float position, float minimum, float maximum, int clientWidth);

    QSize sizeHint() const override { return {200, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ComposeThemed(QPainter& painter) const;
    void ComposeClassic(QPainter& painter) const;
    int MovingPartWidth() const { return marquee_ ? marqueeBlockWidth_ : highlightWidth_; }

    float position_ = 0;
    float minimum_ = 0;
    float maximum_ = 100;
    bool marquee_ = true;
    int highlightWidth_ = kMovingPartWidth;
    int marqueeBlockWidth_ = kMovingPartWidth;
    int offset_ = -kMovingPartWidth;
    QColor background_; // invalid: the palette's button face
    QColor bar_;        // invalid: the palette's highlight
    QBasicTimer timer_;
};

} // namespace zal::ui
