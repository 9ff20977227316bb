#pragma once

// Small helpers the main window's Qt tests share.
#include "zal/app/main_list.h"
#include "zal/app/main_list_model.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>

namespace testapp {

// Waits until the list has finished filling (a failed wait fails the test).
inline void WaitIdle(zal::CMainList* list)
{
    QTRY_VERIFY_WITH_TIMEOUT(!list->IsFilling(), 20000);
}

// The row showing path; -1 when none does.
inline int RowOf(const zal::CMainList* list, const QString& path)
{
    for (int r = 0; r < list->Model()->rowCount(); ++r)
        if (list->Model()->Row(r).item.path == path)
            return r;
    return -1;
}

// Runs `act` on the first modal dialog of type T that opens.
template <typename T>
void OnModal(std::function<void(T*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}

} // namespace testapp
