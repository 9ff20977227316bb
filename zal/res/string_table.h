#pragma once

#include <QString>

namespace zal {

// Numbers of the string-table entries, as the resource numbers them.
namespace StringId {
constexpr int ObjectListColumns = 183;     // titles of the main lists' columns
constexpr int AccessRightNames = 185;      // the fourteen rights, ";"-separated
constexpr int AceTypeWords = 186;          // "Allow;Deny;"
constexpr int AccessStateWords = 187;      // "Allowed;Read Only;Denied;"
constexpr int ClearDaclQuestion = 189;     // caption; null text; empty text; question
constexpr int DeniedFolderQuestion = 190;  // open a folder the user may not read?
constexpr int GettingFileList = 191;       // status while a folder is listed
constexpr int StatusSelectedTotal = 192;   // "Selected %d / Total %d"
constexpr int AceListColumns = 193;        // column titles of the entry list
constexpr int NoPermissionToView = 194;    // descriptor unreadable
constexpr int NoPermissionsAssigned = 195; // null DACL
constexpr int NoOneHasAccess = 196;        // empty DACL
constexpr int ParentObject = 197;          // inherited from an ancestor with no name
constexpr int OnlyNtfs = 200;              // operation needs NTFS
constexpr int SelectOnlyOne = 201;
constexpr int SelectAtLeastOne = 202;
constexpr int DefaultLocationClasses = 204; // "Root directory;System Folder;(SYSTEM);"
constexpr int PleaseSaveChanges = 207;      // export refused while changes are unsaved
} // namespace StringId

// The text of a string-table entry; empty when the table has no such number.
QString LoadResString(int id);

// Field `index` of a ";"-separated list; an index before the first or past the last field
// yields an empty text.
QString ExtractField(const QString& list, int index);

// Field `index` of string-table entry `id`.
QString LoadResStringField(int id, int index);

} // namespace zal
