#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zal {
class ProfileFile;
}

namespace zal::bookmarks {

// The bookmark file "Bookmark": an INI file with section "INFO" (key "CONUT", the number of
// bookmarks n) and sections "0" .. "n-1" with the keys MODE, NAME, PATHS and LENGTH. Sections
// numbered n or higher may linger in the file; only CONUT counts.
enum BookmarkMode : int
{
    kModeSelectedItems = 0,
    kModeAllItems = 1,
    kModeCurrentDirectory = 2,
};

constexpr int kMaxNameLength = 259; // names longer than this are cut in the index
// At most this many bookmarks are indexed, so that their commands (1324 + n) stay below the
// other commands' numbers and a damaged count can't exhaust memory.
constexpr int kMaxBookmarks = 30000;
constexpr QChar kPathSeparator = u'|';

// One entry of the in-memory index.
struct BookmarkEntry
{
    quint8 mode = 0; // held in one byte, as the index stores it
    QString name;    // at most kMaxNameLength characters
};

// One bookmark as the manager writes it back.
struct StoredBookmark
{
    int mode = 0;
    QString name;
    QString paths; // the PATHS value as stored
};

// What opening bookmark n reads.
struct OpenedBookmark
{
    int mode = 0;
    QString paths; // cut at LENGTH + 9 characters
};

// Index of the file: CONUT entries, each with MODE and NAME. A missing file has none.
QList<BookmarkEntry> ReadBookmarkIndex(const QString& file);

// Appends bookmark n = CONUT and raises CONUT. False when the file can't be written.
bool AppendBookmark(const QString& file, int mode, const QString& name, const QString& paths);

// MODE (default 0) and PATHS of section n, PATHS cut to LENGTH + 9 characters.
OpenedBookmark ReadBookmark(const QString& file, int n);

// PATHS of section n of a loaded file, cut as above.
QString ReadBookmarkPaths(const ProfileFile& profile, int n);

// Rewrites CONUT and sections 0 .. size-1 from `bookmarks`, keeping every other line of the
// file. False when the file can't be written.
bool WriteBookmarks(const QString& file, const QList<StoredBookmark>& bookmarks);

// PATHS of item bookmarks: every path followed by "|". Paths that the format can't carry (a
// "|" would split them, a line break would end the INI line) are left out.
QString JoinItemPaths(const QStringList& paths);
// PATHS of a folder bookmark: the folder, or empty when it holds a line break.
QString FolderPaths(const QString& folder);
// The pieces of PATHS between separators, in order, up to the first empty one.
QStringList SplitItemPaths(const QString& paths);

// The name the "Add bookmark" dialog proposes: "Bookmark-%Y-%m-%d %H:%M:%S" in local time.
QString DefaultBookmarkName(const QDateTime& localTime);

} // namespace zal::bookmarks
