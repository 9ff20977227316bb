#include "zal/security/apply_to.h"

#include "zal/res/menu_158.h"

namespace zal {

std::optional<std::uint8_t> ApplyToFlags(int position)
{
    if (position < 0 || position >= kApplyToCount)
        return std::nullopt;
    return kApplyToFlagBytes[position];
}

std::optional<int> ApplyToPosition(std::uint8_t flags)
{
    for (int i = 0; i < kApplyToCount; ++i) {
        if (kApplyToFlagBytes[i] == flags)
            return i;
    }
    return std::nullopt;
}

QString ApplyToText(std::uint8_t flags)
{
    const std::optional<int> position = ApplyToPosition(flags);
    return position ? ApplyToTexts().at(*position) : QString();
}

const QStringList& ApplyToTexts()
{
    // Built once from the menu data; the menu is the only copy of these texts.
    static const QStringList texts = [] {
        QStringList list;
        const std::vector<res::MenuItemData>& popups = res::Menu158();
        if (popups.size() > res::kPopupApplyTo) {
            for (const res::MenuItemData& item : popups[res::kPopupApplyTo].items) {
                if (item.kind == res::MenuItemData::Kind::Command)
                    list.append(item.text);
            }
        }
        // Every position must have a text, even if the menu data lost one.
        list.resize(kApplyToCount);
        return list;
    }();
    return texts;
}

} // namespace zal
