#pragma once

#include <QString>
#include <vector>

// The menu resources 128 (menu bar), 129 (context menu) and 130 (tray menu) as data.
namespace horvane::res {

struct MenuEntry
{
    enum class Kind
    {
        Command,
        Separator,
        Popup
    };
    Kind kind = Kind::Command;
    int id = 0;                   // command id; 0 for separators and pop-ups
    QString text;                 // empty for separators
    std::vector<MenuEntry> items; // pop-up contents
};

// Top-level entries of a menu resource; empty for an unknown number.
const std::vector<MenuEntry>& LoadMenu(int id);

} // namespace horvane::res
