/*
 * Holds the program's interface strings in a compile-time table keyed by number and serves them by
 * binary search. Many entries pack several texts separated by ';', and ExtractField splits them.
 * LoadResStringField combines the two, so a caller names an entry and a field position. A missing
 * number and a field past the end both come back as an empty QString, so callers cannot tell
 * either apart from an empty field.
 */
#include "zal/res/string_table.h"

#include <algorithm>
#include <iterator>

namespace zal {
namespace {

// Pairs a string number with its null-terminated UTF-16 text; fromUtf16 reads the text up to the
// terminator.
struct Entry
{
    int id;
    const char16_t* text;
};

// Sorted by number; adding a string is one line.
constexpr Entry kStrings[] = {
    {182, u"(Backup);Add;Add Files or Folders;"},
    {183, u"Name;Type;Date created;Access rights of current user;Owner;File system;Folder;"},
    {184, u"Name;Full path;Status;Access rights of current user;Owner;"},
    {185, u"Full control;Traverse folder / execute file;List folder / read data;Read attributes;"
          u"Read extended attributes;Create files / write data;Create folders / append data;"
          u"Write attributes;Write extended attributes;Delete subfolders and files;Delete;"
          u"Read permissions;Change permissions;Take ownership;"},
    {186, u"Allow;Deny;"},
    {187, u"Allowed;Read Only;Denied;"},
    {188, u"%s is a Root directory ,do you want to change Security Settings for it?"},
    {189, u"Clear Access Control List;"
          u"Create a Null DACL\n\nA null DACL grants full access to any user that requests it.;"
          u"Create an empty DACL\n\nAn empty DACL grants no access to the object it is assigned "
          u"to.;"
          u"Do you want to continue?;"},
    {190, u"You don't currently have permission to access this folder.\nDo you want to access to "
          u"this folder anyway?"},
    {191, u"Getting file list..."},
    {192, u"Selected %d / Total %d"},
    {193, u";Type;;Allow;Deny;Inherited From;Apply to;"},
    {194, u"You do not have permission to view the object's permission settings\n"
          u"Please change the owner to get permission"},
    {195, u"No permissions have been assigned for this object.\n\nWarning: this is a potential "
          u"security risk because anyone who can access this object can take ownership of it. "
          u"The object\u2019s owner should assign permissions as soon as possible."},
    {196, u"No groups or users have permission to access this object.However, the owner of this "
          u"object can assign permissions."},
    {197, u"Parent Object"},
    {198, u"A new version of  Velmora (%s) is available.\n\r\n\r%s\n\r\n\rDo you want to download "
          u"it?"},
    {199, u"There is no new version available at this time!"},
    {200, u"This operation only applies to objects in NTFS file systems."},
    {201, u"Please select only one item from the list."},
    {202, u"Please select at least one item."},
    {203, u"Name;Path;File system;Access rights of current user;Owner;"},
    {204, u"Root directory;System Folder;(SYSTEM);"},
    {205, u"Succeed;Failed;File not found;"},
    {206, u"Restore security settings to the default settings"},
    {207, u"Please save changes of Security settings."},
};

// Checked at compile time because the lower_bound search in LoadResString gives wrong answers on
// an unsorted table. Duplicate numbers still pass this check, and only the first of them would
// ever be found.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }),
              "string table must stay sorted by number");

} // namespace

QString LoadResString(int id)
{
    // lower_bound returns the first entry whose number is not below id. For example, id 185 lands
    // on the 185 entry and id 208 lands on end().
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const Entry& e, int key) { return e.id < key; });
    // A number between two entries lands on the next one, so the id must match exactly.
    if (it == std::end(kStrings) || it->id != id)
        return {};
    return QString::fromUtf16(it->text);
}

QString ExtractField(const QString& list, int index)
{
    if (index < 0)
        return {};
    // After pass i of the loop, start is the offset of field i+1; the loop skips index separators.
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype sep = list.indexOf(QLatin1Char(';'), start);
        // Too few separators means index is past the last field, e.g. index 3 of "Allow;Deny;".
        if (sep < 0)
            return {};
        start = sep + 1;
    }
    const qsizetype end = list.indexOf(QLatin1Char(';'), start);
    // Trace for "Allow;Deny;" with index 1: the loop finds ';' at 5 and start becomes 6, end is
    // 10, and the result is "Deny". With index 2, start is 11 and no ';' follows, so mid(11, -1)
    // returns the empty tail.
    return list.mid(start, end < 0 ? -1 : end - start);
}

QString LoadResStringField(int id, int index)
{
    // An unknown id gives an empty list, and field 0 of that list is also empty.
    return ExtractField(LoadResString(id), index);
}

} // namespace zal
