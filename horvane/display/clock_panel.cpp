/*
 * Fits the largest font of a face into the panel and draws the line over the parent's background.
 * FitFont passes the current size, text and alignment to FitPanelText, using a measurer that
 * builds each candidate font through MakeFont, then keeps the chosen height, font and text
 * rectangle. SetText keeps that font and invalidates only the area RepaintArea works out.
 * paintEvent draws from the stored rectangle.
 */
#include "horvane/display/clock_panel.h"

#include "horvane/display/panel_fit.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Post-incremented by each constructor, so panels get ids 0, 1, 2… in creation order.
int g_nextChildId = 0;

class FaceMeasurer : public horvane::ITextMeasurer
{
public:
    explicit FaceMeasurer(QString face) : m_face(std::move(face)) {}
    // Builds the font through MakeFont, so the sizes FitPanelText compares match what paintEvent
    // draws with.
    QSize Measure(int fontHeight, const QString& text) const override
    {
        const QFontMetrics metrics(CClockPanel::MakeFont(m_face, fontHeight));
        return {metrics.horizontalAdvance(text), metrics.height()};
    }

private:
    QString m_face;
};

QSize TextExtent(const QFont& font, const QString& text)
{
    // Same width and height rule as FaceMeasurer, so rectangles from SetText stay comparable with
    // the fitted one.
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

} // namespace

CClockPanel::CClockPanel(const QString& text, QWidget* parent, const QRect& rect,
                         const QString& fontFace, int alignment)
    : QWidget(parent), m_nChildId(g_nextChildId++), m_strText(text), m_nAlignment(alignment),
      m_strFontFace(fontFace)
{
    // No background of its own: the parent's shows through around and between the glyphs.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setGeometry(rect);
    FitFont();
    show();
}

QFont CClockPanel::MakeFont(const QString& face, int height)
{
    // A negative height is taken by its absolute value, so -24 and 24 both give 24 pixels, and 0
    // gives 1.
    QFont font(face);
    // Qt sizes by the em height; a request below 1 pixel would be refused.
    font.setPixelSize(std::max(1, height < 0 ? -height : height));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void CClockPanel::SetText(const QString& text)
{
    // For "12:00:01" to "12:00:02" the prefix is 7, so the extent of "12:00:0" goes to RepaintArea
    // as the part that stayed the same.
    const int prefix = horvane::CommonPrefixLength(m_strText, text);
    const QRect oldRect = m_rcText;
    m_strText = text;
    // Only the size changes; the top-left stays where the last fit put it.
    m_rcText.setSize(TextExtent(m_font, text));

    QRect prefixRect;
    if (prefix > 0)
        prefixRect = QRect(m_rcText.topLeft(), TextExtent(m_font, text.left(prefix)));
    m_rcLastRepaint = horvane::RepaintArea(oldRect, m_rcText, prefixRect);
    if (!m_rcLastRepaint.isEmpty())
        update(m_rcLastRepaint);
}

void CClockPanel::SetFontFace(const QString& face)
{
    m_strFontFace = face;
    Refit();
}

void CClockPanel::SetAlignment(int alignment)
{
    // No refit or repaint here.
    m_nAlignment = alignment;
}

void CClockPanel::Refit()
{
    FitFont();
    update();
}

void CClockPanel::FitFont()
{
    // A text set later by SetText keeps this font until the next resize or Refit.
    const horvane::PanelFit fit =
        horvane::FitPanelText(FaceMeasurer(m_strFontFace), size(), m_strText, m_nAlignment);
    m_nFontHeight = fit.fontHeight;
    m_font = MakeFont(m_strFontFace, fit.fontHeight);
    m_rcText = fit.textRect;
}

void CClockPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitFont();
}

void CClockPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(m_font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(m_font);
    // drawText takes a baseline point, hence the ascent added to the rectangle's top.
    painter.drawText(QPoint(m_rcText.left(), m_rcText.top() + metrics.ascent()), m_strText);
}
