#pragma once

#include "zal/security/ace_record.h"

#include <QMutex>

namespace zal {

// The program's own clipboard of entries (not the system clipboard): replaced as a whole by each
// copy, read by each paste, alive as long as the process. Every record in it is explicit.
class AceClipboard
{
public:
    static AceClipboard& instance();

    // Replaces the content with explicit copies of records (inherited mark and origin dropped).
    void set(const AceRecordList& records);
    AceRecordList entries() const;
    bool isEmpty() const;
    void clear();

private:
    AceClipboard() = default;
    mutable QMutex m_mutex;
    AceRecordList m_records;
};

// A record as the clipboard keeps it: the same entry, explicit.
AceRecord ExplicitCopy(const AceRecord& record);

} // namespace zal
