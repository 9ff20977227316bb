#include "zal/app/address_entries.h"

namespace zal {

AddressEntries::AddressEntries(const QString& desktopPath, const QStringList& mountPoints)
{
    m_entries.append({AddressEntry::Desktop, QStringLiteral("Desktop"), desktopPath, 0});
    m_entries.append({AddressEntry::Computer, QStringLiteral("Computer"), QString(), 1});
    for (const QString& mp : mountPoints)
        m_entries.append({AddressEntry::Drive, mp, mp, 2});
}

void AddressEntries::Sync(const QString& path, const QString& mountPoint)
{
    for (int i = 2; i < m_entries.size(); ++i) {
        if (m_entries.at(i).kind == AddressEntry::Folder) {
            m_entries.removeAt(i);
            if (m_selected == i)
                m_selected = 0;
            else if (m_selected > i)
                --m_selected;
            break;
        }
    }
    for (int i = 2; i < m_entries.size(); ++i) {
        if (m_entries.at(i).kind != AddressEntry::Drive || m_entries.at(i).path != mountPoint)
            continue;
        if (path == mountPoint) {
            m_selected = i;
        } else {
            m_entries.insert(i + 1, {AddressEntry::Folder, path, path, 3});
            m_selected = i + 1;
        }
        return;
    }
}

} // namespace zal
