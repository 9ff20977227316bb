#pragma once

#include "zal/security/ace_record.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zal {

// Results of ReadAceRecords besides a count.
constexpr int kAceReadUnreadable = -1; // the descriptor could not be read (or does not parse)
constexpr int kAceReadNoDacl = -2;     // no DACL or a null DACL

// Appends one record per entry of a DACL, in DACL order, and returns how many (0 for an empty
// DACL), or one of the negative results above. Without a descriptor the object's own DACL is
// read and isContainer is ignored (the path's kind decides); with one (outside input, e.g. a
// backup or an imported file) that descriptor is read instead. Either way the origin of
// inherited entries is asked for the object at path; an inherited entry whose origin can't be
// named reads "Parent Object".
int ReadAceRecords(const QString& path, std::optional<QByteArrayView> descriptor, bool isContainer,
                   AceRecordList* records);

} // namespace zal
