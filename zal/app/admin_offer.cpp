/*
 * A strip widget that puts a fixed note beside a restart button. Its width hint fits the whole
 * note. On resize, the note is shortened to the room the button leaves. The button emits
 * restartRequested, and SetWaiting disables it while a restart is pending.
 */
#include "zal/app/admin_offer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

namespace zal {

namespace {
const QString kText =
    QStringLiteral("Not running as administrator: permissions can be read, not changed.");
} // namespace

CAdminOffer::CAdminOffer(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // This 6 pixels is also added in sizeHint and subtracted in resizeEvent; all three must stay
    // equal.
    layout->setSpacing(6);
    m_label = new QLabel(kText, this);
    // The tooltip keeps the full note readable when the label is shortened.
    m_label->setToolTip(kText);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setMinimumWidth(0);
    // The Ignored horizontal policy lets the label shrink below its text width, so the layout
    // never squeezes the button.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_button = new QPushButton(QStringLiteral("Restart as administrator"), this);
    m_button->setIcon(style()->standardIcon(QStyle::SP_VistaShield));
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &CAdminOffer::restartRequested);
}

// Returns the full note, not the label's possibly shortened text.
QString CAdminOffer::Text() const
{
    return kText;
}

QSize CAdminOffer::sizeHint() const
{
    return {m_label->fontMetrics().horizontalAdvance(kText) + 6 + m_button->sizeHint().width(),
            m_button->sizeHint().height()};
}

void CAdminOffer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A narrow window shortens the note, never the button.
    const int room = width() - m_button->sizeHint().width() - 6;
    m_label->setText(m_label->fontMetrics().elidedText(kText, Qt::ElideRight, std::max(room, 0)));
}

void CAdminOffer::SetWaiting(bool waiting)
{
    m_button->setEnabled(!waiting);
    m_button->setText(waiting ? QStringLiteral("Waiting for the password...")
                              : QStringLiteral("Restart as administrator"));
}

} // namespace zal
