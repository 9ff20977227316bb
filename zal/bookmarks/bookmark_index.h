#pragma once

#include "zal/bookmarks/bookmark_file.h"

namespace zal::bookmarks {

// The process-wide bookmark index: the file it comes from and its entries. Rebuilt at start-up,
// after a bookmark is added and after the manager closes; every rebuild also refreshes the names
// the "Bookmarks" submenu lists.
class BookmarkIndex
{
public:
    void SetFile(const QString& file) { m_file = file; }
    const QString& File() const { return m_file; }

    void Rebuild();

    int Count() const { return int(m_entries.size()); }
    const QList<BookmarkEntry>& Entries() const { return m_entries; }

private:
    QString m_file;
    QList<BookmarkEntry> m_entries;
};

BookmarkIndex& TheBookmarkIndex();

} // namespace zal::bookmarks
