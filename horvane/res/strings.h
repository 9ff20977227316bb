#pragma once

#include <QString>

// Horvane's string table.
namespace horvane::res {

// Returns the string with the given number, or an empty string for an unknown one.
QString LoadString(int id);

} // namespace horvane::res
