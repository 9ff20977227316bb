#pragma once

#include "zal/security/access_state.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace zal {

struct EffectiveMasks
{
    std::uint32_t allowed = 0; // OR of the user's allow entries' masks as stored
    std::uint32_t denied = 0;  // OR of the user's deny entries' masks as stored
};

// The masks of the entries of the object's DACL that belong to accountName: its own SID, and
// with includeGroups every entry whose account name, in angle brackets, occurs in groups
// (CurrentUserGroups() in the first form). Entries that only pass on inheritance (inherit-only)
// do not apply to the object and are left out; generic rights count with the file mapping. False,
// with both masks 0, when the account has no SID, the DACL can't be read, or the DACL is null or
// absent.
bool GetEffectiveMasks(const QString& path, const QString& accountName, bool includeGroups,
                       EffectiveMasks* masks);
bool GetEffectiveMasks(const QString& path, const QString& accountName, bool includeGroups,
                       const QString& groups, EffectiveMasks* masks);

// The logged-on user's access to the object (CurrentUserName(), CurrentUserGroups() in the first
// form). Allowed when the masks can't be found (null DACL, unreadable DACL, unknown user).
AccessState GetAccessState(const QString& path);
AccessState GetAccessState(const QString& path, const QString& userName, const QString& userGroups);

// The same for a descriptor given as bytes (outside input, e.g. from a backup file). Nothing
// when the user's SID can't be found or the bytes hold no readable descriptor; Allowed for a
// null or absent DACL, Denied for an empty one.
std::optional<AccessState> GetDescriptorAccessState(QByteArrayView descriptor);
std::optional<AccessState> GetDescriptorAccessState(QByteArrayView descriptor,
                                                    const QString& userName,
                                                    const QString& userGroups);

// What a row of a list shows of an object: its owner's account name (empty when unreadable or
// nameless) and the user's access state (as GetAccessState gives it), from one descriptor read.
struct OwnerAndAccess
{
    QString ownerName;
    AccessState accessState = AccessState::Allowed;
};
OwnerAndAccess GetOwnerAndAccessState(const QString& path);
OwnerAndAccess GetOwnerAndAccessState(const QString& path, const QString& userName,
                                      const QString& userGroups);

} // namespace zal
