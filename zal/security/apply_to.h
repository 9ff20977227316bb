#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace zal {

// The seven scopes of an entry, in the order menus and radio buttons offer them.
constexpr int kApplyToCount = 7;

// Flag byte of each scope, by position.
constexpr std::uint8_t kApplyToFlagBytes[kApplyToCount] = {
    0x00, // This folder only
    0x03, // object + container inherit
    0x02, // container inherit
    0x01, // object inherit
    0x0B, // inherit-only + object + container
    0x0A, // inherit-only + container
    0x09, // inherit-only + object
};

// Position -> flag byte; none for a position outside 0..6.
std::optional<std::uint8_t> ApplyToFlags(int position);

// Flag byte -> position; only an exact match of the whole byte counts.
std::optional<int> ApplyToPosition(std::uint8_t flags);

// Flag byte -> scope text; empty unless the whole byte equals one of the seven.
QString ApplyToText(std::uint8_t flags);

// The seven scope texts in position order: the items of the "ApplyTo" popup of menu 158.
const QStringList& ApplyToTexts();

} // namespace zal
