#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

namespace zal {

// The program's table of small item icons: every icon in the lists and the address bar is an index
// into it. Index 0 is the plain document icon, which every unknown extension gets.
class SystemIconTable
{
public:
    SystemIconTable();

    int count() const { return int(m_icons.size()); }
    QIcon icon(int index) const;
    // Adds an icon (e.g. a volume's) and returns its index; the same theme name is stored once.
    int add(const QIcon& icon, const QString& key);

    // The extension cache: upper-case extension with its dot (".TXT") to an index; ".:" is the
    // folder icon. Filled once from the MIME database; later calls do nothing.
    void fillExtensionCache();
    bool extensionCacheFilled() const { return !m_extensions.isEmpty(); }
    // Index for an extension key such as ".TXT"; 0 when the cache does not know it. Never inserts,
    // so worker threads may call it once the cache is filled.
    int extensionIndex(const QString& key) const { return m_extensions.value(key, 0); }
    int folderIndex() const { return extensionIndex(QStringLiteral(".:")); }

    // The key for a file name: "." + upper-cased last suffix, empty when there is none.
    static QString extensionKey(const QString& fileName);

private:
    QList<QIcon> m_icons;
    QHash<QString, int> m_byKey;
    QHash<QString, int> m_extensions;
};

} // namespace zal
