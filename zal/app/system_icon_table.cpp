/*
 * Builds the table of item icons. The constructor makes the plain document icon entry 0.
 * fillExtensionCache walks every MIME type that has suffixes and adds one entry per theme icon
 * name through add, which returns the existing index when the key is already known. Each
 * single-part suffix then maps to that index; a type with no theme icon maps to 0. A folder entry
 * is added last under the key ".:", which is also what marks the cache as filled.
 */
#include "zal/app/system_icon_table.h"

#include <QFileIconProvider>
#include <QMimeDatabase>

namespace zal {

SystemIconTable::SystemIconTable()
{
    QFileIconProvider provider;
    add(QIcon::fromTheme(QStringLiteral("text-x-generic"), provider.icon(QFileIconProvider::File)),
        QStringLiteral("text-x-generic"));
}

QIcon SystemIconTable::icon(int index) const
{
    // An index outside the table gives a null QIcon rather than failing.
    return index >= 0 && index < m_icons.size() ? m_icons[index] : QIcon();
}

int SystemIconTable::add(const QIcon& icon, const QString& key)
{
    // An empty key is neither looked up nor stored, so each such call adds a new entry.
    if (!key.isEmpty()) {
        const auto it = m_byKey.constFind(key);
        if (it != m_byKey.constEnd())
            return *it;
    }
    m_icons.append(icon);
    const int index = int(m_icons.size()) - 1;
    if (!key.isEmpty())
        m_byKey.insert(key, index);
    return index;
}

void SystemIconTable::fillExtensionCache()
{
    if (extensionCacheFilled())
        return;
    QFileIconProvider provider;
    const QList<QMimeType> types = QMimeDatabase().allMimeTypes();
    for (const QMimeType& type : types) {
        const QStringList suffixes = type.suffixes();
        if (suffixes.isEmpty())
            continue;
        // Types sharing a theme icon share one table entry.
        QString name = type.iconName();
        QIcon themed = QIcon::fromTheme(name);
        if (themed.isNull()) {
            name = type.genericIconName();
            themed = QIcon::fromTheme(name);
        }
        const int index = themed.isNull() ? 0 : add(themed, name);
        for (const QString& suffix : suffixes) {
            // Only the last suffix of a name is looked up, as for "archive.tar.gz" → ".GZ".
            if (suffix.contains(u'.'))
                continue;
            const QString key = u'.' + suffix.toUpper();
            // When several types list the same suffix, the first one in the database's order keeps
            // it.
            if (!m_extensions.contains(key))
                m_extensions.insert(key, index);
        }
    }
    m_extensions.insert(
        QStringLiteral(".:"),
        add(QIcon::fromTheme(QStringLiteral("folder"), provider.icon(QFileIconProvider::Folder)),
            QStringLiteral("folder")));
}

QString SystemIconTable::extensionKey(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before a later "/" belongs to a folder name, so "/a.b/c" has no key. "x.tar.gz" gives
    // ".GZ", and a name ending in a dot gives ".".
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0)
        return {};
    return fileName.mid(dot).toUpper();
}

} // namespace zal
