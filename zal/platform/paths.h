#pragma once

#include <QString>

namespace zal::paths {

// The folder that holds an absolute path: "/a/b" -> "/a", "/a" -> "/"; empty for "/" and for a
// path without a slash. The path is cleaned first ("/a/b/" -> "/a").
QString parentFolder(const QString& path);

// True when path is folder or lies below it ("/" holds every absolute path). Both clean.
bool isAtOrUnder(const QString& path, const QString& folder);

// The index of the element whose mount point (mountPointOf(element)) is the longest one at or
// above path; of equal ones the later element (a later mount shadows an earlier one on the same
// point). -1 when none holds path.
template <typename List, typename MountPointOf>
qsizetype longestMountPointHolding(const List& list, const QString& path, MountPointOf mountPointOf)
{
    qsizetype best = -1;
    qsizetype bestLength = -1;
    qsizetype index = 0;
    for (const auto& element : list) {
        const QString& mountPoint = mountPointOf(element);
        if (isAtOrUnder(path, mountPoint) && mountPoint.size() >= bestLength) {
            best = index;
            bestLength = mountPoint.size();
        }
        ++index;
    }
    return best;
}

} // namespace zal::paths
