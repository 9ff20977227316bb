/*
 * Builds the About dialog from labels placed at fixed positions, each named after its numeric
 * dialog id so that Control can find it again with findChild. The credit lines come from a fixed
 * table and are stacked from the top. Each paint event draws the background with the shared
 * PaintBackground, using the tile loaded once in the constructor and the picture flag given there.
 * Showing the dialog centres it on the primary screen.
 */
#include "horvane/display/clock_about_dlg.h"

#include "horvane/display/background.h"
#include "horvane/res/images.h"
#include "horvane/res/resource_ids.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

using namespace horvane::res;

namespace {

// One credit line: its dialog id, which also becomes the label's object name, its UTF-8 text and
// its text colour.
struct Credit
{
    int id;
    const char* text;
    QRgb colour;
};

// Who runs the time service and who made the program, with where to reach them.
constexpr Credit kCredits[] = {
    {1038, "Horvane 網路校時程式  版本 " HORVANE_VERSION, qRgb(200, 0, 255)},
    {1039, "標準時間來源：Velmora 標準時間服務中心", qRgb(32, 32, 255)},
    {1040, "時間服務網址：time.velmora.example", qRgb(32, 32, 255)},
    {1041, "程式設計：Tessmark 軟體工作室", qRgb(176, 32, 32)},
    {1042, "聯絡信箱：horvane@tessmark.example", qRgb(176, 32, 32)},
};

constexpr const char* kPictureTip = "Tessmark 軟體工作室 — 網路校時程式 Horvane";
constexpr const char* kServiceTip = "Velmora 標準時間服務中心";
constexpr const char* kMakerTip = "Tessmark 軟體工作室";

// Qt tries the families in this order for each character, so the sans face is used wherever it has
// the glyph and the Ming faces take the rest.
QFont DialogFont()
{
    // The Ming face of the dialog for the Chinese; its Latin letters are poor, so a sans face
    // comes first for those.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("新細明體"),
                      QStringLiteral("AR PL UMing TW")});
    font.setPointSize(9);
    return font;
}

// The id becomes the object name so Control can look the label up; the parent owns the label and
// deletes it.
QLabel* AddLabel(QWidget* parent, int id, const QRect& rect)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::number(id));
    label->setGeometry(rect);
    return label;
}

} // namespace

CClockAboutDlg::CClockAboutDlg(bool showBackgroundPicture, QWidget* parent)
    : QDialog(parent), m_bShowBgImg(showBackgroundPicture), m_tile(LoadBitmap(IDB_BG_TILE))
{
    setWindowTitle(QStringLiteral("關於網路校時程式 Horvane"));
    setFont(DialogFont());
    setFixedSize(430, 226);

    QLabel* picture = AddLabel(this, IDC_ABOUT_PICTURE, QRect(16, 18, 120, 96));
    picture->setPixmap(LoadBitmap(IDB_ABOUT));
    picture->setToolTip(QString::fromUtf8(kPictureTip));

    QLabel* service = AddLabel(this, IDC_ABOUT_ICON_1, QRect(26, 138, 32, 32));
    service->setPixmap(LoadIconPixmap(IDI_TIME_SERVICE, 32));
    service->setToolTip(QString::fromUtf8(kServiceTip));

    QLabel* maker = AddLabel(this, IDC_ABOUT_ICON_2, QRect(92, 138, 32, 32));
    maker->setPixmap(LoadIconPixmap(IDI_MAKER, 32));
    maker->setToolTip(QString::fromUtf8(kMakerTip));

    QLabel* title = AddLabel(this, IDC_ABOUT_TITLE, QRect(152, 12, 264, 24));
    // The title holds only two spaces, yet it is still styled, bold at 18 px in dark blue.
    title->setText(QStringLiteral("  "));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(16, 85, 136));
    title->setPalette(titlePalette);

    int y = 40;
    for (const Credit& credit : kCredits) {
        QLabel* label = AddLabel(this, credit.id, QRect(152, y, 264, 22));
        label->setText(QString::fromUtf8(credit.text));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(credit.colour));
        label->setPalette(palette);
        // The rows are 26 px apart, with 38 after id 1040: starting at 40, the five lines land at
        // y = 40, 66, 92, 130 and 156.
        y += credit.id == 1040 ? 38 : 26; // the maker's lines stand apart from the service's
    }

    auto* close = new QPushButton(QStringLiteral("關閉"), this);
    // The object name "1" lets Control(1) reach the close button like any label.
    close->setObjectName(QStringLiteral("1"));
    close->setGeometry(QRect(336, 186, 80, 26));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

QWidget* CClockAboutDlg::Control(int id) const
{
    // Only direct children are searched; an unknown id gives nullptr.
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CClockAboutDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Clipping to the damaged region limits the tiling to what needs repainting.
    painter.setClipRegion(event->region());
    horvane::PaintBackground(painter, rect(), m_tile, m_bShowBgImg);
}

void CClockAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred only after the base class has shown it; without a primary screen it
    // stays where Qt put it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
