#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

// The About box: a picture, two emblems, the title line and five credit lines over the clock's
// tiled background (plain grey when the clock shows no picture).
class CClockAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CClockAboutDlg(bool showBackgroundPicture, QWidget* parent = nullptr);

    // The control with a dialog id (1031-1033 pictures, 1038-1042 credits, 1043 title, 1 close).
    QWidget* Control(int id) const;
    bool ShowsBackgroundPicture() const { return m_bShowBgImg; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_bShowBgImg;
    QPixmap m_tile;
};
