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

// The address bar's entries: desktop, computer, the drives of the start-up and at most one open
// folder right after its drive.
class AddressEntries
{
public:
    // displayNames (when given) holds the text of each drive's entry ("Label (mount point)"),
    // else the mount point is its text.
    AddressEntries(const QString& desktopPath, const QStringList& mountPoints,
                   const QStringList& displayNames = {});

    const QList<AddressEntry>& Entries() const { return m_entries; }
    int Selected() const { return m_selected; }
    void Select(int index) { m_selected = index; }

    // Shows path, held by the volume mounted at mountPoint: the old folder entry goes, the
    // volume's entry is selected for a root, else a folder entry is inserted after it and
    // selected. A path on a volume that is no drive of the list goes after the drive holding
    // that volume's mount point.
    void Sync(const QString& path, const QString& mountPoint);

private:
    QList<AddressEntry> m_entries;
    int m_selected = 0;
};

} // namespace zal
