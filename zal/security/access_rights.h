#pragma once

#include <QString>
#include <cstdint>

namespace zal {

constexpr std::uint32_t kFullControlMask = 0xF01FF;

// The fourteen named rights, in the order of their names in the string table.
constexpr int kAccessRightCount = 14;
constexpr std::uint32_t kAccessRightMasks[kAccessRightCount] = {
    kFullControlMask, // Full control
    0x20,             // Traverse folder / execute file
    0x1,              // List folder / read data
    0x80,             // Read attributes
    0x8,              // Read extended attributes
    0x2,              // Create files / write data
    0x4,              // Create folders / append data
    0x100,            // Write attributes
    0x10,             // Write extended attributes
    0x40,             // Delete subfolders and files (folders only)
    0x10000,          // Delete
    0x20000,          // Read permissions
    0x40000,          // Change permissions
    0x80000,          // Take ownership
};
// Position of the right that only folders show.
constexpr int kDeleteChildRight = 9;

struct AccessRight
{
    QString name;
    std::uint32_t mask = 0;
};

// The right at a position 0..13; empty name and mask 0 outside.
AccessRight AccessRightAt(int position);

// Keeps the generic bits and adds the specific bits each stands for (not the platform's file
// mapping: SYNCHRONIZE is never added).
std::uint32_t ExpandGenericRights(std::uint32_t mask);

// True when every bit of full control (0xF01FF) is set.
constexpr bool IsFullControl(std::uint32_t mask)
{
    return (mask & kFullControlMask) == kFullControlMask;
}

} // namespace zal
