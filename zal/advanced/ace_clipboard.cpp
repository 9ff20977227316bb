/*
 * A process-wide list of copied entries behind one mutex: set swaps in explicit copies, and every
 * read or clear takes the same lock.
 */
#include "zal/advanced/ace_clipboard.h"

#include <QMutexLocker>

namespace zal {

AceClipboard& AceClipboard::instance()
{
    static AceClipboard clipboard;
    return clipboard;
}

void AceClipboard::set(const AceRecordList& records)
{
    // Copies are built before locking, so the lock covers only the assignment.
    AceRecordList copies;
    copies.reserve(records.size());
    for (const AceRecord& record : records)
        copies.append(ExplicitCopy(record));
    QMutexLocker lock(&m_mutex);
    m_records = copies;
}

AceRecordList AceClipboard::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_records;
}

bool AceClipboard::isEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_records.isEmpty();
}

void AceClipboard::clear()
{
    QMutexLocker lock(&m_mutex);
    m_records.clear();
}

AceRecord ExplicitCopy(const AceRecord& record)
{
    AceRecord copy = record;
    copy.inherited = 0;
    copy.inheritedFrom.clear();
    return copy;
}

} // namespace zal
