#pragma once

#include <QList>
#include <QString>

namespace zal {

// One entry of the address bar.
struct AddressEntry
{
    enum Kind
    {
        Desktop,
        Computer,
        Drive,
        Folder,
    };
    Kind kind = Drive;
    QString text;
    QString path; // the desktop folder, empty for the computer, the mount point, the folder
    int indent = 0;
};

// The address bar's entries: desktop, computer, the volumes of the start-up and at most one open
// folder right after its volume.
class AddressEntries
{
public:
    AddressEntries(const QString& desktopPath, const QStringList& mountPoints);

    const QList<AddressEntry>& Entries() const { return m_entries; }
    int Selected() const { return m_selected; }
    void Select(int index) { m_selected = index; }

    // Shows path, held by the volume mounted at mountPoint: the old folder entry goes, the
    // volume's entry is selected for a root, else a folder entry is inserted after it and
    // selected. A path whose volume has no entry leaves the selection as it is.
    void Sync(const QString& path, const QString& mountPoint);

private:
    QList<AddressEntry> m_entries;
    int m_selected = 0;
};

} // namespace zal
