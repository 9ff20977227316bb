#pragma once

#include "zal/platform/sid.h"

#include <QString>

namespace zal {

// Account name (without domain; "MACHINE\name" for an account of a Windows installation on a
// mounted volume) of the object's owner; empty when the owner can't be read or its SID names no
// account.
QString GetOwnerName(const QString& path);

// Account name of an owner SID as GetOwnerName gives it; empty when it names no account.
QString OwnerAccountName(const Sid& owner);

// Account name of a SID as GetOwnerName gives it, or the SID's string form when it names no
// account.
QString SidToAccountName(const Sid& sid);

} // namespace zal
