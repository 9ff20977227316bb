#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

// One line of the clock (time, date or a preview) in the largest font of a face that fits the
// panel, drawn over whatever the parent paints behind it. Mouse presses are left to the parent.
class CClockPanel : public QWidget
{
    Q_OBJECT

public:
    // Creates the panel as a visible child of parent, placed at rect (parent coordinates).
    CClockPanel(const QString& text, QWidget* parent, const QRect& rect, const QString& fontFace,
                int alignment);

    // Shows a new line, repainting only what lies right of the part that stayed the same.
    void SetText(const QString& text);
    // Stores the face, re-fits the font and repaints the whole panel.
    void SetFontFace(const QString& face);
    // Takes effect at the next fit.
    void SetAlignment(int alignment);
    // Fits the font to the current size and text again and repaints the whole panel.
    void Refit();

    QString Text() const { return m_strText; }
    QString FontFace() const { return m_strFontFace; }
    int Alignment() const { return m_nAlignment; }
    int ChildId() const { return m_nChildId; }
    QRect TextRect() const { return m_rcText; }
    const QFont& TextFont() const { return m_font; }
    // Height the font was asked for, in the way font requests count it.
    int FontHeight() const { return m_nFontHeight; }
    // The area the last SetText invalidated (empty when nothing changed).
    QRect LastRepaintArea() const { return m_rcLastRepaint; }

    // The font of a face at a requested height (negative: character height).
    static QFont MakeFont(const QString& face, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitFont();

    int m_nChildId;
    QRect m_rcText;
    QString m_strText;
    int m_nAlignment;
    QString m_strFontFace;
    QFont m_font;
    int m_nFontHeight = 0;
    QRect m_rcLastRepaint;
};
