#pragma once

#include "zal/platform/sid.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zal {

// The owner and DACL an object had before a writer replaced them, so that a writer that fails
// halfway (after clearing the DACL) can put them back instead of leaving a null DACL behind.
class SavedSecurity
{
public:
    // Reads the owner; the DACL is read separately, since writers read it only once the
    // object's owner is Administrators.
    void readOwner(const QString& path);
    bool readDacl(const QString& path); // false when the DACL can't be read

    const std::optional<Sid>& owner() const { return m_owner; }

    // Writes the DACL of before back, then the owner.
    void restore(const QString& path) const;
    // Gives the owner of before back (an object whose owner couldn't be read stays as it is).
    void restoreOwner(const QString& path) const;

private:
    std::optional<Sid> m_owner;
    QByteArray m_dacl;
};

} // namespace zal
