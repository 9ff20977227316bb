#pragma once

#include "zal/platform/sid.h"

#include <QString>

namespace zal {

// Account name (without domain) of the object's owner; empty when the owner can't be read or
// its SID names no account.
QString GetOwnerName(const QString& path);

// Account name (without domain) of an owner SID; empty when it names no account.
QString OwnerAccountName(const Sid& owner);

// Account name (without domain) of a SID, or the SID's string form when it names no account.
QString SidToAccountName(const Sid& sid);

} // namespace zal
