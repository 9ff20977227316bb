#include "zal/security/apply_to.h"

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
    static const QStringList texts = {
        QStringLiteral("This folder only"),
        QStringLiteral("This folder,subfolders and files"),
        QStringLiteral("This folder and subfolders"),
        QStringLiteral("This folder and files"),
        QStringLiteral("Subfolders and files only"),
        QStringLiteral("Subfolders only"),
        QStringLiteral("Files only"),
    };
    return texts;
}

} // namespace zal
