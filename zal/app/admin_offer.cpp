#include "zal/app/admin_offer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace zal {

CAdminOffer::CAdminOffer(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_label = new QLabel(QStringLiteral("Not running as administrator: permissions can be read, "
                                        "not changed."),
                         this);
    m_label->setToolTip(m_label->text());
    m_button = new QPushButton(QStringLiteral("Restart as administrator"), this);
    m_button->setIcon(style()->standardIcon(QStyle::SP_VistaShield));
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &CAdminOffer::restartRequested);
}

QString CAdminOffer::Text() const
{
    return m_label->text();
}

void CAdminOffer::SetWaiting(bool waiting)
{
    m_button->setEnabled(!waiting);
    m_button->setText(waiting ? QStringLiteral("Waiting for the password...")
                              : QStringLiteral("Restart as administrator"));
}

} // namespace zal
