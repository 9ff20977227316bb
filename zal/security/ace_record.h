#pragma once

#include "zal/platform/ace.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace zal {

// One entry of a DACL as the program holds it; copied by value.
struct AceRecord
{
    QString name;                // account name without domain, or the SID's string form
    std::uint32_t inherited = 0; // 1 when the entry carries INHERITED_ACE
    std::uint8_t aceType = 0;    // as stored: 0 allow, 1 deny, others carried with both masks 0
    std::uint8_t applyTo = 0;    // entry flags without INHERITED_ACE
    std::uint32_t allowMask = 0; // allow entry: mask after generic expansion
    std::uint32_t denyMask = 0;  // deny entry: mask after generic expansion
    QString inheritedFrom;       // ancestor path + "/", "Parent Object", or empty when explicit

    friend bool operator==(const AceRecord&, const AceRecord&) = default;
};

using AceRecordList = QList<AceRecord>;

// The numeric fields of a record for one stored entry: the inherited mark split off the flags,
// the mask expanded into the allow or deny field by type. Name and origin are left empty.
AceRecord MakeAceRecord(std::uint8_t aceType, std::uint8_t aceFlags, std::uint32_t mask);

} // namespace zal
