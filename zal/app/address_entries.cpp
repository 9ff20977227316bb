/*
 * Keeps the address bar's flat list of entries. Desktop and computer sit at indices 0 and 1, and
 * the drives follow from index 2. At most one folder entry exists; Sync moves it right after the
 * drive that holds the shown path. The selected index is adjusted so it keeps pointing at the same
 * entry.
 */
#include "zal/app/address_entries.h"

namespace zal {

AddressEntries::AddressEntries(const QString& desktopPath, const QStringList& mountPoints,
                               const QStringList& displayNames)
{
    // The indent values 0 to 3 give the depth at which each kind is drawn.
    m_entries.append({AddressEntry::Desktop, QStringLiteral("Desktop"), desktopPath, 0});
    m_entries.append({AddressEntry::Computer, QStringLiteral("Computer"), QString(), 1});
    for (qsizetype i = 0; i < mountPoints.size(); ++i) {
        const QString& mp = mountPoints[i];
        // A drive with no matching display name shows its mount point as its text.
        const QString text = i < displayNames.size() ? displayNames[i] : mp;
        m_entries.append({AddressEntry::Drive, text, mp, 2});
    }
}

void AddressEntries::Sync(const QString& path, const QString& mountPoint)
{
    // The search starts at 2 because desktop and computer are never folder entries.
    for (int i = 2; i < m_entries.size(); ++i) {
        if (m_entries.at(i).kind == AddressEntry::Folder) {
            m_entries.removeAt(i);
            // The selection follows the removal: a selected folder falls back to the desktop, and
            // a later index moves down by one.
            if (m_selected == i)
                m_selected = 0;
            else if (m_selected > i)
                --m_selected;
            break;
        }
    }
    // A volume the drives view leaves out (a folder typed or dropped there) hangs below the
    // drive whose mount point is the longest prefix of its own.
    int drive = -1;
    for (int i = 2; i < m_entries.size(); ++i) {
        const AddressEntry& e = m_entries.at(i);
        if (e.kind != AddressEntry::Drive)
            continue;
        if (e.path == mountPoint) {
            drive = i;
            break;
        }
        // Example: for mount point "/mnt/data/usb", both "/" and "/mnt/data" hold it, and
        // "/mnt/data" wins as the longer path. The added "/" stops "/mnt/d" from matching
        // "/mnt/data".
        const bool holds =
            e.path == QLatin1String("/") || mountPoint.startsWith(e.path + QLatin1Char('/'));
        if (holds && (drive < 0 || e.path.size() > m_entries.at(drive).path.size()))
            drive = i;
    }
    // If no drive holds the path, the old folder entry is gone but nothing new is selected.
    if (drive < 0)
        return;
    if (path == m_entries.at(drive).path) {
        m_selected = drive;
    } else {
        m_entries.insert(drive + 1, {AddressEntry::Folder, path, path, 3});
        m_selected = drive + 1;
    }
}

} // namespace zal
