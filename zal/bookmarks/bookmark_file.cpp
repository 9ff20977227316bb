/*
 * Reads and writes the bookmark INI file through ProfileFile. Each operation loads the whole file,
 * reads or changes sections, and saves it back. CONUT in section INFO counts the bookmarks.
 * Sections numbered from 0 hold MODE, NAME, PATHS and LENGTH, where LENGTH is the length of PATHS,
 * and readers use it to cut PATHS. Helpers join, check and split the "|"-separated path lists and
 * propose a default name.
 */
#include "zal/bookmarks/bookmark_file.h"

#include "zal/bookmarks/logging.h"
#include "zal/platform/profile_file.h"

#include <QFileInfo>
#include <algorithm>

namespace zal::bookmarks {
namespace {

const QString kInfo = QStringLiteral("INFO");
// Stored files use the key spelled CONUT; any other spelling would read their counts as 0.
const QString kCount = QStringLiteral("CONUT");
const QString kMode = QStringLiteral("MODE");
const QString kName = QStringLiteral("NAME");
const QString kPaths = QStringLiteral("PATHS");
const QString kLength = QStringLiteral("LENGTH");

// Loads the file when it exists; a missing file is an empty profile.
ProfileFile Load(const QString& file)
{
    ProfileFile profile(file);
    // An existing file that fails to load is logged, and the profile is returned all the same.
    if (QFileInfo::exists(file) && !profile.load())
        qCWarning(lcBookmarks) << "bookmark file not readable:" << file;
    return profile;
}

void WriteSection(ProfileFile& profile, int n, int mode, const QString& name, const QString& paths)
{
    const QString section = QString::number(n);
    profile.writeInt(section, kMode, mode);
    profile.writeString(section, kName, name);
    profile.writeString(section, kPaths, paths);
    // LENGTH counts UTF-16 units of PATHS, the unit that ReadBookmarkPaths cuts by.
    profile.writeInt(section, kLength, int(paths.size()));
}

bool Save(const ProfileFile& profile)
{
    if (profile.save())
        return true;
    qCWarning(lcBookmarks) << "bookmark file not written:" << profile.path();
    return false;
}

// Text that would end the INI line it is stored on.
bool HasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

QList<BookmarkEntry> ReadBookmarkIndex(const QString& file)
{
    const ProfileFile profile = Load(file);
    // A negative count reads as 0.
    int count = std::max(0, profile.readInt(kInfo, kCount, 0));
    if (count > kMaxBookmarks) {
        qCWarning(lcBookmarks) << "bookmark count" << count << "read as" << kMaxBookmarks;
        count = kMaxBookmarks;
    }
    QList<BookmarkEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString section = QString::number(i);
        BookmarkEntry entry;
        // The mode is cut to one byte: for example, 258 becomes 2.
        entry.mode = quint8(profile.readInt(section, kMode, 0));
        // Names longer than 259 characters are cut.
        entry.name = profile.readString(section, kName).left(kMaxNameLength);
        entries.append(entry);
    }
    return entries;
}

bool AppendBookmark(const QString& file, int mode, const QString& name, const QString& paths)
{
    ProfileFile profile = Load(file);
    // The new bookmark takes section n, the old count: with CONUT 3 it writes section "3" and sets
    // CONUT to 4, overwriting any lingering section 3.
    const int n = std::max(0, profile.readInt(kInfo, kCount, 0));
    profile.writeInt(kInfo, kCount, n + 1);
    // A line break in the name would end its line and start keys of its own.
    QString storedName = name;
    storedName.replace(u'\r', u' ').replace(u'\n', u' ');
    WriteSection(profile, n, mode, storedName, paths);
    qCDebug(lcBookmarks) << "bookmark" << n << "added, mode" << mode;
    return Save(profile);
}

QString ReadBookmarkPaths(const ProfileFile& profile, int n)
{
    const QString section = QString::number(n);
    const int length = profile.readInt(section, kLength, 0);
    // A buffer of LENGTH + 10 characters holds LENGTH + 9 and the terminator.
    const qint64 keep = std::max<qint64>(0, qint64(length) + 9);
    return profile.readString(section, kPaths).left(qsizetype(keep));
}

OpenedBookmark ReadBookmark(const QString& file, int n)
{
    const ProfileFile profile = Load(file);
    OpenedBookmark opened;
    // A missing MODE reads as 0, the selected-items mode.
    opened.mode = profile.readInt(QString::number(n), kMode, 0);
    opened.paths = ReadBookmarkPaths(profile, n);
    return opened;
}

bool WriteBookmarks(const QString& file, const QList<StoredBookmark>& bookmarks)
{
    ProfileFile profile = Load(file);
    // Sections numbered past the new count stay in the file.
    profile.writeInt(kInfo, kCount, int(bookmarks.size()));
    for (int j = 0; j < bookmarks.size(); ++j) {
        const StoredBookmark& b = bookmarks[j];
        QString name = b.name;
        name.replace(u'\r', u' ').replace(u'\n', u' ');
        WriteSection(profile, j, b.mode, name, b.paths);
    }
    return Save(profile);
}

QString JoinItemPaths(const QStringList& paths)
{
    QString joined;
    for (const QString& path : paths) {
        // An empty path is left out as well, since an empty piece ends SplitItemPaths.
        if (path.isEmpty() || path.contains(kPathSeparator) || HasLineBreak(path)) {
            qCWarning(lcBookmarks) << "path left out of the bookmark:" << path;
            continue;
        }
        joined += path;
        // Every path gets a trailing separator: {"a", "b"} gives "a|b|".
        joined += kPathSeparator;
    }
    return joined;
}

QString FolderPaths(const QString& folder)
{
    if (HasLineBreak(folder)) {
        qCWarning(lcBookmarks) << "folder left out of the bookmark:" << folder;
        return {};
    }
    return folder;
}

QStringList SplitItemPaths(const QString& paths)
{
    QStringList pieces;
    for (const QString& piece : paths.split(kPathSeparator)) {
        // Stops at the first empty piece, so the trailing one is dropped and so is everything
        // after "||": "a||b|" gives {"a"}.
        if (piece.isEmpty())
            break;
        pieces.append(piece);
    }
    return pieces;
}

QString DefaultBookmarkName(const QDateTime& localTime)
{
    if (!localTime.isValid())
        return {};
    return QStringLiteral("Bookmark-") +
           localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).left(128 - 9);
}

} // namespace zal::bookmarks
