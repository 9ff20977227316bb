#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace horvane::settings {

class SettingsStore;

// The server list of the settings dialog: the user's hosts on top (newest first), then the
// default hosts. The user's part is stored as NumberOfHosts and Host0, Host1, ...
class HostList
{
public:
    explicit HostList(SettingsStore& store) : m_store(store) {}

    // Default hosts, then the stored user hosts (Host%d from the last to the first, each put on
    // top unless listed); a count that changed on the way is stored again.
    void Load();
    // Puts a name that is not empty and not listed on top; false when nothing changed.
    bool Add(const QString& name);
    // Removes a user host; default hosts and unlisted names stay (false).
    bool Remove(const QString& name);
    // Only the default hosts again; picks one of the first built-in names with random() and
    // returns it. The emptied user list is stored.
    QString Reset(const std::function<int()>& random);

    const QStringList& Entries() const { return m_entries; }
    int UserCount() const { return m_nUserCount; }

private:
    void AddDefaults();
    void Save();

    SettingsStore& m_store;
    QStringList m_entries;
    int m_nUserCount = 0;
};

} // namespace horvane::settings
