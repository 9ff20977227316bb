/*
 * Maps entry types, access states and column numbers to display words by picking the field with
 * that number from one resource string, so field order must follow the values.
 */
#include "zal/security/word_lists.h"

#include "zal/res/string_table.h"

namespace zal {

QString AceTypeText(std::uint8_t aceType)
{
    return LoadResStringField(StringId::AceTypeWords, aceType);
}

QString AccessStateText(AccessState state)
{
    return LoadResStringField(StringId::AccessStateWords, static_cast<int>(state));
}

QString AccessStateText(std::optional<AccessState> state)
{
    // No state gives an empty string, not a resource field.
    return state ? AccessStateText(*state) : QString();
}

QString AceListColumnTitle(int column)
{
    return LoadResStringField(StringId::AceListColumns, column);
}

} // namespace zal
