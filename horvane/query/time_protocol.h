#pragma once

#include <QtGlobal>
#include <optional>

namespace horvane::query {

inline constexpr int kTimeReplySize = 4; // big-endian unsigned NTP seconds (RFC 868)

// Server time minus nowUnix in whole seconds, reading n with the NTP era rule; nothing (bad data)
// when n is zero.
std::optional<double> TimeProtocolOffset(quint32 n, qint64 nowUnix);

} // namespace horvane::query
