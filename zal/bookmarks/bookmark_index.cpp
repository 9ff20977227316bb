/*
 * Rebuilds the process-wide bookmark index from its file and hands the entry names to the UI
 * environment; TheBookmarkIndex returns the one function-static instance.
 */
#include "zal/bookmarks/bookmark_index.h"

#include "zal/ui/ui_environment.h"

namespace zal::bookmarks {

void BookmarkIndex::Rebuild()
{
    // With no file set the entries are emptied, so the published name list is cleared too.
    m_entries = m_file.isEmpty() ? QList<BookmarkEntry>() : ReadBookmarkIndex(m_file);
    QStringList names;
    names.reserve(m_entries.size());
    for (const BookmarkEntry& e : m_entries)
        names.append(e.name);
    ui::Environment().bookmarkNames = names;
}

BookmarkIndex& TheBookmarkIndex()
{
    static BookmarkIndex index;
    return index;
}

} // namespace zal::bookmarks
