/*
 * A message window that closes itself. The constructor shows the starting count, starts the timer
 * and registers itself through the owner pointer. Each OnTick shows the next count; after showing
 * 0 it queues close. Because of WA_DeleteOnClose, closing deletes the dialog, and the destructor
 * then clears the owner pointer.
 */
#include "horvane/display/timed_message_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace horvane::display {

CTimedMessageDlg::CTimedMessageDlg(QWidget* owner, const QString& caption, const QString& text,
                                   int seconds, CTimedMessageDlg** ownerPointer,
                                   std::chrono::milliseconds tick)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      m_ppOwnerPointer(ownerPointer), m_strMessage(text), m_strCaption(caption)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(caption);

    // The texts break their lines with a lone carriage return.
    QString shown = text;
    // Turns "\r\n" and lone "\r" into "\n" so that the label breaks its lines.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    m_pText = new QLabel(shown, this);
    m_pText->setAlignment(Qt::AlignCenter);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setObjectName(QStringLiteral("message"));

    m_pCount = new QLabel(QString::number(seconds) + u' ', this);
    m_pCount->setObjectName(QStringLiteral("count"));
    auto* countRow = new QHBoxLayout;
    countRow->addStretch();
    countRow->addWidget(new QLabel(QStringLiteral("本訊息視窗將於"), this));
    countRow->addWidget(m_pCount);
    countRow->addWidget(new QLabel(QStringLiteral("秒後自動關閉"), this));
    countRow->addStretch();

    auto* closeButton = new QPushButton(QStringLiteral("關閉"), this);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(closeButton);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText, 1);
    layout->addLayout(countRow);
    layout->addLayout(buttonRow);

    // The label already shows seconds, so the first tick shows one less. With 3 seconds, the ticks
    // show 2, 1 and 0, and the third tick closes the window.
    m_nRemaining = seconds - 1;
    m_pCountdown = new QTimer(this);
    connect(m_pCountdown, &QTimer::timeout, this, &CTimedMessageDlg::OnTick);
    m_pCountdown->start(tick);

    if (m_ppOwnerPointer != nullptr) {
        *m_ppOwnerPointer = this;
    }
    show();
}

CTimedMessageDlg::~CTimedMessageDlg()
{
    // Only a pointer that still names this dialog is cleared; one that already names a newer
    // dialog is left alone.
    if (m_ppOwnerPointer != nullptr && *m_ppOwnerPointer == this) {
        *m_ppOwnerPointer = nullptr;
    }
}

QString CTimedMessageDlg::countText() const
{
    return m_pCount->text().trimmed();
}

void CTimedMessageDlg::OnTick()
{
    m_pCount->setText(QString::number(m_nRemaining) + u' ');
    --m_nRemaining;
    if (m_nRemaining < 0) {
        m_pCountdown->stop();
        // Queued, so the close and the deletion it causes happen after OnTick has returned.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

} // namespace horvane::display
