/*
 * Keeps the dialog's server list as user hosts followed by default hosts, with m_nUserCount
 * marking the split, and stores only the user part after every change.
 */
#include "horvane/settings/host_list.h"

#include "horvane/settings/built_in_servers.h"
#include "horvane/settings/settings_store.h"

namespace horvane::settings {

void HostList::AddDefaults()
{
    for (const QString& name : m_store.defaultHosts()) {
        if (!m_entries.contains(name)) {
            m_entries << name;
        }
    }
}

void HostList::Load()
{
    m_entries.clear();
    m_nUserCount = 0;
    AddDefaults();
    const int stored = m_store.numberOfHosts();
    // Prepending from the last stored host back to Host0 leaves Host0 on top; empty names and
    // names already listed are dropped.
    for (int n = stored - 1; n >= 0; --n) {
        const QString name = m_store.userHost(n);
        if (!name.isEmpty() && !m_entries.contains(name)) {
            m_entries.prepend(name);
            ++m_nUserCount;
        }
    }
    // For example, three stored hosts with one equal to a default keep two, and Save rewrites
    // NumberOfHosts as 2.
    if (m_nUserCount != stored) {
        Save();
    }
}

bool HostList::Add(const QString& name)
{
    if (name.isEmpty() || m_entries.contains(name)) {
        return false;
    }
    m_entries.prepend(name);
    ++m_nUserCount;
    Save();
    return true;
}

bool HostList::Remove(const QString& name)
{
    const qsizetype index = m_entries.indexOf(name);
    // Positions at or past m_nUserCount hold default hosts, which cannot be removed.
    if (name.isEmpty() || index < 0 || index >= m_nUserCount) {
        return false;
    }
    m_entries.removeAt(index);
    --m_nUserCount;
    Save();
    return true;
}

QString HostList::Reset(const std::function<int()>& random)
{
    m_entries.clear();
    m_nUserCount = 0;
    AddDefaults();
    // random() can be negative and % keeps the sign, so -7 gives -1, which is shifted to 5.
    int pick = random ? random() % kDefaultHostCount : 0;
    if (pick < 0) {
        pick += kDefaultHostCount;
    }
    Save();
    return BuiltInServer(pick);
}

void HostList::Save()
{
    m_store.saveUserHosts(m_entries.mid(0, m_nUserCount));
}

} // namespace horvane::settings
