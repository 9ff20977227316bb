#pragma once

#include "zal/backup/restore_security.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

namespace zal {

// What the worker needs of one list row, copied on the user-interface thread before it starts.
struct RestoreJobRow
{
    int row = 0;
    QString path;
    QByteArray descriptor; // empty: nothing to restore
    QString owner;         // the owner to give back
    bool selected = true;  // unchecked rows of the defaults list are passed over
};

// Restores the rows one after the other on its own thread. It touches no widget: every result
// reaches the dialog by a queued signal.
class RestoreWorker : public QObject
{
    Q_OBJECT
public:
    explicit RestoreWorker(QList<RestoreJobRow> rows) : m_rows(std::move(rows)) {}

public slots:
    void run();

signals:
    // outcome: a RestoreOutcome; position: rows done so far.
    void rowDone(int row, int outcome, int position);
    void finished();

private:
    QList<RestoreJobRow> m_rows;
};

} // namespace zal
