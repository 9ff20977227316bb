/*
 * Shows a notice in an information box over the active window. A call from another thread queues
 * the box on the application's thread and returns without waiting.
 */
#include "zal/app/message_box_notices.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

namespace zal {

void MessageBoxNotices::showMessage(const QString& text)
{
    auto show = [text] {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Velmora"),
                                 text.trimmed());
    };
    if (QThread::currentThread() == qApp->thread())
        show();
    else
        QMetaObject::invokeMethod(qApp, show, Qt::QueuedConnection);
}

} // namespace zal
