#pragma once

#include <QString>

namespace zal::bulk {

// One item of "Inheritance Permissions": Administrators becomes the owner and the DACL holds only
// the entries the parent folder passes on, unprotected, written in one go (a refused write
// leaves the object as it was). The parent counts only on the same volume; a volume's root has
// none. True when written.
bool ResetInheritance(const QString& path);

} // namespace zal::bulk
