#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace zal {

// The three one-click actions of the main window.
enum class QuickSetKind : int
{
    Allow = 0,    // "Allow Access"
    ReadOnly = 1, // "Read Only"
    Deny = 2,     // "Deny Access"
};

// The entry a kind writes.
struct QuickSetEntry
{
    std::uint8_t aceType = 0; // 0 allow, 1 deny
    std::uint32_t mask = 0;
};

// Allow: allow GENERIC_ALL; ReadOnly: allow 0x800000A8 (GENERIC_READ + execute + read attributes
// + read extended attributes); Deny: deny GENERIC_ALL. Nothing for a value outside the three.
std::optional<QuickSetEntry> QuickSetEntryFor(QuickSetKind kind);

// One item of a quick set: the object ends with a protected DACL holding exactly one entry, the
// trustee with the kind's type and mask and the flag byte applyTo (the caller passes 0 for a
// file), and the owner it had before. The descriptor is read once and written once: a trustee
// that does not resolve, an unreadable descriptor or a refused write leave the object as it was.
// True when the entry was written.
bool QuickSet(const QString& path, const QString& trusteeName, QuickSetKind kind,
              std::uint8_t applyTo);

} // namespace zal
