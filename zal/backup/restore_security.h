#pragma once

#include <QByteArrayView>
#include <QString>

namespace zal {

enum class RestoreOutcome
{
    Skipped,   // nothing to do: unchecked, or no saved descriptor
    Succeeded, // the object has the saved DACL and owner
    Failed,    // the object is as it was before
    NotFound,  // the object no longer exists
};

// Gives an object a saved DACL (with its DACL control bits) and a saved owner in one write. The
// saved bytes are outside input: they must hold a well-formed descriptor with a DACL inside them,
// else nothing is written. An owner name that no longer resolves gives Administrators. A refused
// write leaves the object as it was.
RestoreOutcome RestoreSecurity(const QString& path, QByteArrayView savedDescriptor,
                               const QString& ownerName);

} // namespace zal
