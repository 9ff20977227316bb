/*
 * Path helpers on plain strings: parentFolder cleans the path and then cuts it at its last slash,
 * and isAtOrUnder does a prefix test that matches only at a component boundary.
 */
#include "zal/platform/paths.h"

#include <QDir>

namespace zal::paths {

QString parentFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (clean == QLatin1String("/"))
        return {};
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    // "/a" has its slash at 0, so its parent is "/".
    return slash == 0 ? QStringLiteral("/") : clean.left(slash);
}

bool isAtOrUnder(const QString& path, const QString& folder)
{
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The boundary check keeps "/ab" from counting as under "/a".
    return path.startsWith(folder) &&
           (path.size() == folder.size() || path.at(folder.size()) == QLatin1Char('/'));
}

} // namespace zal::paths
