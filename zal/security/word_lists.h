#pragma once

#include "zal/security/access_state.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace zal {

// "Allow" or "Deny" for an entry type; empty for other types.
QString AceTypeText(std::uint8_t aceType);

// "Allowed", "Read Only" or "Denied".
QString AccessStateText(AccessState state);
// As above; empty when there is no state (a descriptor with no readable DACL).
QString AccessStateText(std::optional<AccessState> state);

// Title of column `column` of the entry list; empty past the last.
QString AceListColumnTitle(int column);

} // namespace zal
