/*
 * Tests two path helpers: parentFolder, which finds a parent by normalizing the text alone, and
 * longestMountPointHolding, which picks the index of the mount point that holds a path.
 */
#include "zal/platform/paths.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace zal;

namespace {

TEST(Paths, ParentFolder)
{
    const struct
    {
        const char* path;
        const char* parent;
    } cases[] = {
        {"/a/b", "/a"}, {"/a/b/", "/a"},       {"/a", "/"},
        {"/", ""},      {"/a//b/./c", "/a/b"}, {"name", ""},
    };
    // "/a//b/./c" collapses to "/a/b/c", so its parent is "/a/b". The root and a bare name have no
    // parent and give an empty string, and a trailing slash is ignored.
    for (const auto& c : cases)
        EXPECT_EQ(paths::parentFolder(QString::fromUtf8(c.path)), QString::fromUtf8(c.parent))
            << c.path;
}

TEST(Paths, LongestMountPointHolding)
{
    // "/mnt/data" appears twice, at indexes 1 and 3; the later one must win.
    const QStringList mounts{QStringLiteral("/"), QStringLiteral("/mnt/data"),
                             QStringLiteral("/mnt"), QStringLiteral("/mnt/data")};
    // The helper reads each element's path through an accessor; here the elements are the paths
    // themselves.
    const auto self = [](const QString& s) -> const QString& { return s; };
    const struct
    {
        const char* path;
        qsizetype holder;
    } cases[] = {
        {"/", 0},
        {"/home/x", 0},
        {"/mnt", 2},
        {"/mnt/database", 2}, // a name that only starts like a mount point
        {"/mnt/data", 3},     // the later of two mounts on one point
        {"/mnt/data/x/y", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths::longestMountPointHolding(mounts, QString::fromUtf8(c.path), self),
                  c.holder)
            << c.path;
    // When no mount point holds the path, the result is -1.
    EXPECT_EQ(paths::longestMountPointHolding(QStringList{QStringLiteral("/mnt")},
                                              QStringLiteral("/home"), self),
              -1);
}

} // namespace
