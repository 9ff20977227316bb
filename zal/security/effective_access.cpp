/*
 * Works out what a user may do with a file from its DACL. The entries that apply to the user's
 * SID, and optionally to groups named in a groups text, are folded into one allowed and one denied
 * mask, and ClassifyMasks turns those into an AccessState. GetEffectiveMasks reads only the DACL
 * and fails on any lookup, read, parse or null-DACL problem; GetAccessState maps such a failure to
 * Allowed. GetDescriptorAccessState does the same for stored bytes, and GetOwnerAndAccessState
 * takes owner name and state from one readSecurity call. The shorter forms fill in the current
 * user's name and groups.
 */
#include "zal/security/effective_access.h"

#include "zal/platform/logging.h"
#include "zal/platform/security_services.h"
#include "zal/security/account_names.h"
#include "zal/security/user_values.h"

namespace zal {
namespace {

// groups null: only the user's own SID counts.
EffectiveMasks AccumulateMasks(const Acl& dacl, const Sid& user, const QString* groups)
{
    EffectiveMasks masks;
    // Entry order plays no part: all matching masks are ORed, so an allow 0x1F01FF and a later
    // deny 0x2 give allowed 0x1F01FF, denied 0x2, and ClassifyMasks weighs the two.
    for (const Ace& ace : dacl.entries()) {
        if (ace.isInheritOnly())
            continue;
        // A group entry is matched by the account name its SID resolves to within the groups text,
        // not by comparing SIDs.
        const bool belongs = ace.sid() == user ||
                             (groups && GroupsTextContains(*groups, SidToAccountName(ace.sid())));
        if (!belongs)
            continue;
        // Generic rights count as the file rights they stand for, as Windows' access check maps
        // them (descriptors written by other tools may hold them unmapped).
        const quint32 mask = mapGenericFileRights(ace.mask());
        // Every entry type other than ACCESS_DENIED_ACE_TYPE adds to the allowed mask.
        if (ace.type() == ACCESS_DENIED_ACE_TYPE)
            masks.denied |= mask;
        else
            masks.allowed |= mask;
    }
    return masks;
}

// Unlike GetEffectiveMasks, a null or absent DACL is not a failure here but reads as Allowed;
// group entries always count.
AccessState AccessStateOf(const SecurityDescriptor& sd, const Sid& user, const QString& groups)
{
    if (sd.daclState() != DaclState::Present)
        return AccessState::Allowed;
    const EffectiveMasks masks = AccumulateMasks(sd.dacl(), user, &groups);
    return ClassifyMasks(masks.allowed, masks.denied);
}

} // namespace

bool GetEffectiveMasks(const QString& path, const QString& accountName, bool includeGroups,
                       EffectiveMasks* masks)
{
    // CurrentUserGroups() is fetched even when includeGroups is false, though it is then ignored.
    return GetEffectiveMasks(path, accountName, includeGroups, CurrentUserGroups(), masks);
}

bool GetEffectiveMasks(const QString& path, const QString& accountName, bool includeGroups,
                       const QString& groups, EffectiveMasks* masks)
{
    *masks = {};
    // The account is resolved first, so an unknown name fails before the file is touched.
    const std::optional<Sid> user = AccountSidOf(accountName);
    if (!user)
        return false;

    QByteArray bytes;
    if (const WinError error = securityServices().getFileDacl(path, &bytes);
        error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "DACL of" << path << "unreadable:" << winErrorName(error);
        return false;
    }
    const std::optional<SecurityDescriptor> descriptor = SecurityDescriptor::fromBytes(bytes);
    if (!descriptor) {
        qCDebug(lcSecurity) << "DACL of" << path << "malformed";
        return false;
    }
    // A null or absent DACL fails here rather than giving masks 0/0, so callers can tell an
    // unrestricted object from one that grants nothing.
    if (descriptor->daclState() != DaclState::Present) {
        qCDebug(lcSecurity) << "DACL of" << path << "is null or absent";
        return false;
    }
    *masks = AccumulateMasks(descriptor->dacl(), *user, includeGroups ? &groups : nullptr);
    qCDebug(lcSecurity).nospace() << "masks of " << accountName << " on " << path << ": allow 0x"
                                  << Qt::hex << masks->allowed << " deny 0x" << masks->denied;
    return true;
}

AccessState GetAccessState(const QString& path)
{
    return GetAccessState(path, CurrentUserName(), CurrentUserGroups());
}

AccessState GetAccessState(const QString& path, const QString& userName, const QString& userGroups)
{
    EffectiveMasks masks;
    // Groups always count; any failure to get masks falls back to Allowed.
    if (!GetEffectiveMasks(path, userName, true, userGroups, &masks))
        return AccessState::Allowed;
    return ClassifyMasks(masks.allowed, masks.denied);
}

std::optional<AccessState> GetDescriptorAccessState(QByteArrayView descriptor)
{
    return GetDescriptorAccessState(descriptor, CurrentUserName(), CurrentUserGroups());
}

std::optional<AccessState> GetDescriptorAccessState(QByteArrayView descriptor,
                                                    const QString& userName,
                                                    const QString& userGroups)
{
    // Returns nothing for an unknown user before the bytes are even parsed.
    const std::optional<Sid> user = AccountSidOf(userName);
    if (!user)
        return std::nullopt;
    const std::optional<SecurityDescriptor> parsed = SecurityDescriptor::fromBytes(descriptor);
    if (!parsed) {
        qCDebug(lcSecurity) << "stored descriptor of" << descriptor.size() << "bytes is malformed";
        return std::nullopt;
    }
    return AccessStateOf(*parsed, *user, userGroups);
}

OwnerAndAccess GetOwnerAndAccessState(const QString& path)
{
    return GetOwnerAndAccessState(path, CurrentUserName(), CurrentUserGroups());
}

OwnerAndAccess GetOwnerAndAccessState(const QString& path, const QString& userName,
                                      const QString& userGroups)
{
    // Defaults to an empty owner and Allowed, which is what an unreadable descriptor returns.
    OwnerAndAccess result;
    SecurityDescriptor sd;
    if (const WinError error = securityServices().readSecurity(path, &sd); error != ERROR_SUCCESS) {
        qCDebug(lcSecurity) << "descriptor of" << path << "unreadable:" << winErrorName(error);
        return result;
    }
    if (sd.owner())
        result.ownerName = OwnerAccountName(*sd.owner());
    // An unknown user still gets the owner name, with the access state left at Allowed.
    if (const std::optional<Sid> user = AccountSidOf(userName))
        result.accessState = AccessStateOf(sd, *user, userGroups);
    return result;
}

} // namespace zal
