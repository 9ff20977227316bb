// The bookmark file: exact bytes written, the index, PATHS cut at LENGTH + 9, splitting and
// joining item paths.
#include "zal/bookmarks/bookmark_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using namespace zal::bookmarks;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class BookmarkFileTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("Bookmark")); }
};

TEST_F(BookmarkFileTest, FirstBookmarkCreatesInfoAndSectionZero)
{
    ASSERT_FALSE(QFile::exists(file()));
    EXPECT_TRUE(ReadBookmarkIndex(file()).isEmpty());
    ASSERT_TRUE(AppendBookmark(file(), kModeSelectedItems, QStringLiteral("Mine 書籤"),
                               JoinItemPaths({QStringLiteral("/v/a"), QStringLiteral("/v/b c")})));
    // Expected bytes for one bookmark: the [INFO] section with CONUT, then a numbered section
    // holding MODE, NAME, PATHS and LENGTH in that order. LENGTH is the character count of PATHS,
    // so "/v/a|/v/b c|" gives 12.
    EXPECT_EQ(ReadAll(file()), QByteArray("[INFO]\nCONUT=1\n[0]\nMODE=0\nNAME=Mine 書籤\n"
                                          "PATHS=/v/a|/v/b c|\nLENGTH=12\n"));
    // A second append rewrites CONUT to 2, keeps section [0] byte for byte and adds [1]. An empty
    // name is written as a bare "NAME=", and PATHS "/v" gives LENGTH=2.
    ASSERT_TRUE(AppendBookmark(file(), kModeCurrentDirectory, QString(), QStringLiteral("/v")));
    EXPECT_EQ(ReadAll(file()), QByteArray("[INFO]\nCONUT=2\n[0]\nMODE=0\nNAME=Mine 書籤\n"
                                          "PATHS=/v/a|/v/b c|\nLENGTH=12\n"
                                          "[1]\nMODE=2\nNAME=\nPATHS=/v\nLENGTH=2\n"));
    const QList<BookmarkEntry> index = ReadBookmarkIndex(file());
    ASSERT_EQ(index.size(), 2);
    EXPECT_EQ(index[0].mode, 0);
    EXPECT_EQ(index[0].name, QStringLiteral("Mine 書籤"));
    EXPECT_EQ(index[1].mode, 2);
    EXPECT_EQ(index[1].name, QString());
}

TEST_F(BookmarkFileTest, EmptySelectionStoresEmptyPaths)
{
    // An empty selection joins to empty text, stored as "PATHS=" with LENGTH=0. Reading it back
    // yields no paths and no split pieces.
    ASSERT_TRUE(
        AppendBookmark(file(), kModeSelectedItems, QStringLiteral("none"), JoinItemPaths({})));
    EXPECT_TRUE(ReadAll(file()).endsWith("PATHS=\nLENGTH=0\n"));
    const OpenedBookmark opened = ReadBookmark(file(), 0);
    EXPECT_EQ(opened.mode, 0);
    EXPECT_TRUE(opened.paths.isEmpty());
    EXPECT_TRUE(SplitItemPaths(opened.paths).isEmpty());
}

TEST_F(BookmarkFileTest, OnlyTheCountSaysHowManyBookmarksThereAre)
{
    // CONUT says 2 while three sections exist, so the reader takes sections [0] and [1] only and
    // never looks at [2]. The leading "; kept" line must survive a rewrite.
    WriteAll(file(), "; kept\n[INFO]\nCONUT=2\n[0]\nMODE=1\nNAME=a\n[1]\nMODE=2\nNAME=b\n"
                     "[2]\nMODE=0\nNAME=stale\n");
    QList<BookmarkEntry> index = ReadBookmarkIndex(file());
    ASSERT_EQ(index.size(), 2);
    EXPECT_EQ(index[1].name, QStringLiteral("b"));

    // Rewriting renumbers from 0, keeps other lines and leaves the stale section alone.
    ASSERT_TRUE(WriteBookmarks(file(), {StoredBookmark{2, QStringLiteral("b"), "/x"}}));
    // The old [0] is replaced and the old [1] stays as written. CONUT=1 now hides both [1] and
    // [2], so the index that follows has one entry.
    EXPECT_EQ(ReadAll(file()), QByteArray("; kept\n[INFO]\nCONUT=1\n"
                                          "[0]\nMODE=2\nNAME=b\nPATHS=/x\nLENGTH=2\n"
                                          "[1]\nMODE=2\nNAME=b\n[2]\nMODE=0\nNAME=stale\n"));
    EXPECT_EQ(ReadBookmarkIndex(file()).size(), 1);
}

TEST_F(BookmarkFileTest, NoBookmarksWritesCountZero)
{
    // With no bookmarks, only the [INFO] section with CONUT=0 is written; no numbered section
    // appears.
    ASSERT_TRUE(WriteBookmarks(file(), {}));
    EXPECT_EQ(ReadAll(file()), QByteArray("[INFO]\nCONUT=0\n"));
}

TEST_F(BookmarkFileTest, LongNamesAreCutInTheIndex)
{
    const QString longName(300, u'n');
    ASSERT_TRUE(AppendBookmark(file(), 1, longName, QString()));
    // A 300-character name comes back from the index as its first 259 characters.
    EXPECT_EQ(ReadBookmarkIndex(file())[0].name, longName.left(259));
}

TEST_F(BookmarkFileTest, CountWithoutSectionsGivesEmptyEntries)
{
    // A count with no matching sections still yields that many entries, each with mode 0 and an
    // empty name. A negative count yields none.
    WriteAll(file(), "[INFO]\nCONUT=2\n");
    const QList<BookmarkEntry> index = ReadBookmarkIndex(file());
    ASSERT_EQ(index.size(), 2);
    EXPECT_EQ(index[1].mode, 0);
    EXPECT_TRUE(index[1].name.isEmpty());
    WriteAll(file(), "[INFO]\nCONUT=-5\n");
    EXPECT_TRUE(ReadBookmarkIndex(file()).isEmpty());
    // A damaged count does not make an index of two billion entries.
    WriteAll(file(), "[INFO]\nCONUT=2000000000\n[0]\nNAME=a\n");
    // The count is capped at kMaxBookmarks, yet section [0], which does exist, is still read into
    // the first entry.
    const QList<BookmarkEntry> capped = ReadBookmarkIndex(file());
    ASSERT_EQ(capped.size(), kMaxBookmarks);
    EXPECT_EQ(capped[0].name, QStringLiteral("a"));
}

TEST_F(BookmarkFileTest, LineBreaksInANameDoNotStartNewKeys)
{
    // Each '\r' and '\n' in the name is stored as a space: "a\nMODE=1\r\n[INFO]" comes back as "a
    // MODE=1  [INFO]", with two spaces from the CRLF. So the embedded MODE=1 never overrides mode
    // 2.
    ASSERT_TRUE(AppendBookmark(file(), 2, QStringLiteral("a\nMODE=1\r\n[INFO]"), "/v"));
    const QList<BookmarkEntry> index = ReadBookmarkIndex(file());
    ASSERT_EQ(index.size(), 1);
    EXPECT_EQ(index[0].mode, 2);
    EXPECT_EQ(index[0].name, QStringLiteral("a MODE=1  [INFO]"));
}

struct CutCase
{
    // The text after "LENGTH=" is written as is, so non-numbers such as "x" can be tried.
    const char* length; // nullptr: no LENGTH key
    const char* paths;
    // The PATHS value ReadBookmark is expected to return after the cut.
    const char* read;
};

// Gives gtest a readable name for each parameter, shown when a case fails.
void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << "LENGTH=" << (c.length ? c.length : "(none)") << " PATHS=" << c.paths;
}

class PathsCutTest : public testing::TestWithParam<CutCase>
{};

TEST_P(PathsCutTest, PathsAreCutAtLengthPlusNine)
{
    const CutCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Bookmark"));
    QByteArray text = QByteArray("[INFO]\nCONUT=1\n[0]\nMODE=0\nPATHS=") + c.paths + "\n";
    if (c.length)
        text += QByteArray("LENGTH=") + c.length + "\n";
    WriteAll(file, text);
    // PATHS is cut to LENGTH + 9 characters. Dividing paths with '|' is left to SplitItemPaths.
    EXPECT_EQ(ReadBookmark(file, 0).paths, QString::fromUtf8(c.read));
}

// Worked cuts: LENGTH=1 keeps 1+9=10 of 18 characters, "/aaaa|/bbb". A missing LENGTH and "x" act
// like 0 and keep 9. "-9" and "-100" keep nothing. With 2147483647, adding 9 must not turn the
// limit into a cut, so the whole value stays.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PathsCutTest,
    testing::Values(CutCase{"4", "/a|/b|", "/a|/b|"},
                    CutCase{"1", "/aaaa|/bbbb|/cccc|", "/aaaa|/bbb"}, // 10 of 18 kept
                    CutCase{"0", "/aaaaaaaaaaaa|", "/aaaaaaaa"},
                    CutCase{nullptr, "/aaaaaaaaaaaa|", "/aaaaaaaa"}, CutCase{"-9", "/a|", ""},
                    CutCase{"-100", "/a|", ""}, CutCase{"x", "/aaaaaaaaaaaa|", "/aaaaaaaa"},
                    CutCase{"2147483647", "/a|/b|", "/a|/b|"}));

struct SplitCase
{
    const char* paths;
    QStringList pieces;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << "PATHS=" << c.paths;
}

class SplitTest : public testing::TestWithParam<SplitCase>
{};

TEST_P(SplitTest, PiecesUpToTheFirstEmptyOne)
{
    // Splitting stops at the first empty piece.
    EXPECT_EQ(SplitItemPaths(QString::fromUtf8(GetParam().paths)), GetParam().pieces);
}

// "/a||/b|" gives only "/a", and "|/a|" gives nothing because its first piece is empty. The
// trailing '|' is optional, and spaces and non-ASCII characters are kept.
INSTANTIATE_TEST_SUITE_P(Paths, SplitTest,
                         testing::Values(SplitCase{"/a|/b|", {"/a", "/b"}},
                                         SplitCase{"/a|/b", {"/a", "/b"}},
                                         SplitCase{"/a||/b|", {"/a"}}, SplitCase{"|/a|", {}},
                                         SplitCase{"", {}}, SplitCase{"/a b/ç|", {"/a b/ç"}}));

TEST(BookmarkPaths, PathsTheFormatCannotCarryAreLeftOut)
{
    // Paths holding '|', '\n' or '\r', and empty paths, are dropped. Each kept path ends with '|',
    // so six inputs give "/a|/g|".
    EXPECT_EQ(JoinItemPaths({"/a", "/b|c", "/d\ne", "", "/f\r", "/g"}), QStringLiteral("/a|/g|"));
    // FolderPaths gives empty text for a path with a line break, but keeps a '|' unchanged, since
    // it stores a single folder.
    EXPECT_EQ(FolderPaths(QStringLiteral("/x\n[0]")), QString());
    EXPECT_EQ(FolderPaths(QStringLiteral("/x|y")), QStringLiteral("/x|y"));
}

TEST(BookmarkName, ProposedFromTheLocalTime)
{
    // The name is "Bookmark-" followed by the local time, with zero-padded fields: month 3 and
    // minute 5 come out as 03 and 05. An invalid QDateTime gives an empty name.
    EXPECT_EQ(DefaultBookmarkName(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3))),
              QStringLiteral("Bookmark-2026-03-07 09:05:03"));
    EXPECT_EQ(DefaultBookmarkName(QDateTime()), QString());
}

} // namespace
