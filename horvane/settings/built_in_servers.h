#pragma once

#include <QString>
#include <QStringList>

namespace horvane::settings {

// Public time servers in a fixed order: entry 0 is the default of "Host", the first
// kDefaultHostCount are the default hosts of the server list and the picks of its reset button.
inline constexpr int kBuiltInServerCount = 11;
inline constexpr int kDefaultHostCount = 6;

QString BuiltInServer(int index); // empty outside 0..kBuiltInServerCount-1
QStringList BuiltInServers();

// A page that lists public time servers (default of "ServerAddressHomePage").
QString DefaultServerListPage();

} // namespace horvane::settings
