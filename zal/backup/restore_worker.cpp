/*
 * Walks the job rows in order on the worker's thread. After each row it emits rowDone with the
 * row's outcome and a running count, and it emits finished once, after the last row.
 */
#include "zal/backup/restore_worker.h"

#include <QDir>
#include <QFileInfo>

namespace zal {

void RestoreWorker::run()
{
    int position = 0;
    for (const RestoreJobRow& job : m_rows) {
        RestoreOutcome outcome = RestoreOutcome::Skipped;
        // Existence is checked for every row, so a missing object reports NotFound even when it is
        // unchecked or has no descriptor.
        const bool exists = QDir::isAbsolutePath(job.path) && QFileInfo::exists(job.path);
        if (!exists)
            outcome = RestoreOutcome::NotFound;
        else if (job.selected && !job.descriptor.isEmpty())
            outcome = RestoreSecurity(job.path, job.descriptor, job.owner);
        // Incremented before it is emitted: the first row reports 1 and the last reports
        // m_rows.size().
        emit rowDone(job.row, int(outcome), ++position);
    }
    emit finished();
}

} // namespace zal
