/*
 * Shows the about box: a white area painted by hand with icon, banner, version line and rules,
 * three clickable links placed over it, and an OK button in an unpainted strip at the bottom. The
 * constructor makes the controls and sizes the dialog; LayOut places them at fixed pixel positions
 * at construction and on each resize, and paintEvent draws the white area through an off-screen
 * pixmap.
 */
#include "zal/ui/about_dlg.h"

#include "zal/ui/about_links.h"
#include "zal/ui/dialog_units.h"
#include "zal/ui/png_image.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

Q_LOGGING_CATEGORY(lcAbout, "zal.ui.about", QtInfoMsg)

namespace zal::ui {
namespace {

constexpr int kPngBanner = 136;
constexpr int kBottomBand = 60; // the unpainted strip holding the OK button
constexpr int kIconEdge = 256;

// The label text is escaped; the address is inserted as given. Activation hands it to the
// desktop's default handler.
QLabel* MakeLink(const QString& text, const char* url, QWidget* parent, int id)
{
    auto* link = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(QString::fromLatin1(url), text.toHtmlEscaped()),
        parent);
    link->setObjectName(QStringLiteral("link%1").arg(id));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setAttribute(Qt::WA_TranslucentBackground); // over the white painted area
    QObject::connect(link, &QLabel::linkActivated, link, [](const QString& address) {
        qCDebug(lcAbout) << "open" << address;
        QDesktopServices::openUrl(QUrl(address));
    });
    return link;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), icon_(LoadAppIcon()), banner_(LoadPngImage(kPngBanner)),
      home_(MakeLink(tr("Home page"), kHomePageUrl, this, kIdHomePage)),
      feedback_(MakeLink(tr("Questions & suggestions"), kFeedbackUrl, this, kIdFeedback)),
      donate_(MakeLink(tr("Donate"), kDonateUrl, this, kIdDonate)),
      ok_(new QPushButton(tr("OK"), this))
{
    setWindowTitle(QStringLiteral("About Velmora"));
    setFont(DialogFont());
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    const DialogUnits du(font());
    // The fixed size is given in dialog units and converted through the dialog font, while LayOut
    // and paintEvent use pixels.
    setFixedSize(du.Size(329, 287));
    LayOut();
}

// Date and time are those of compiling this file.
QString CAboutDlg::VersionLine()
{
    return QStringLiteral("Version %1   ( %2 %3 )")
        .arg(QLatin1String(kVersion), QLatin1String(__DATE__), QLatin1String(__TIME__));
}

QLabel* CAboutDlg::Link(ControlId id) const
{
    switch (id) {
    case kIdHomePage:
        return home_;
    case kIdFeedback:
        return feedback_;
    case kIdDonate:
        return donate_;
    }
    // Any other id gives nullptr.
    return nullptr;
}

void CAboutDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void CAboutDlg::LayOut()
{
    const int w = width();
    const int h = height();
    // The links sit on the white area below the version line, one per line.
    int y = 205;
    for (QLabel* link : {home_, feedback_, donate_}) {
        link->setGeometry(35, y, w - 70, 22);
        y += 26;
    }
    const QSize button(90, 25);
    // For height h the top is h - (60 + 25) / 2 = h - 42, so the button sits 18 pixels into the
    // band and 17 above the bottom; x = w - 125.
    ok_->setGeometry(w - 35 - button.width(), h - (kBottomBand + button.height()) / 2,
                     button.width(), button.height());
}

void CAboutDlg::paintEvent(QPaintEvent*)
{
    const int w = width();
    // Clamped so a dialog shorter than the band paints nothing.
    const int painted = qMax(0, height() - kBottomBand);
    const qreal dpr = devicePixelRatioF();
    // The pixmap holds device pixels, and the ratio lets all drawing below use logical
    // coordinates.
    QPixmap buffer(QSize(w, painted) * dpr);
    buffer.setDevicePixelRatio(dpr);
    buffer.fill(Qt::white);
    {
        QPainter p(&buffer);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        if (!banner_.isNull())
            p.drawImage(QPoint(132, 43), banner_);

        p.setFont(font());
        p.setPen(QColor(99, 99, 99));
        p.drawText(QRect(35, 170, w - 70, 20), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                   VersionLine());

        if (!icon_.isNull()) {
            // Rendered at 256 logical pixels and scaled smoothly into the 75 by 75 square.
            const QPixmap large = icon_.pixmap(QSize(kIconEdge, kIconEdge), dpr);
            p.drawPixmap(QRect(35, 33, 75, 75), large);
        }

        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(200, 200, 200));
        p.drawLine(35, 150, w - 35 - 1, 150);
        // This line marks the edge between the painted area and the button band.
        p.drawLine(0, painted - 1, w - 1, painted - 1);
    }
    // The band below the buffer keeps the dialog's own background.
    QPainter(this).drawPixmap(0, 0, buffer);
}

} // namespace zal::ui
