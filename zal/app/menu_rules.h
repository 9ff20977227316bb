#pragma once

#include <QString>

class QMenu;

namespace zal {
namespace ui {
class CPNGMenu;
}

// What the menu enabling rules look at when a popup of menu 158 is about to be shown.
struct MenuState
{
    int selected = 0;              // selected rows of the visible list
    bool selectedIsFolder = false; // with one row selected: it is a folder (or a volume root)
    bool canPaste = false;         // the security clipboard holds a descriptor and an owner name
    bool editMode = true;          // the working list is shown, else the browse list
    bool editListEmpty = true;
    QString currentFolder; // empty in the drives view
    bool currentFolderNtfs = false;
};

// Greys, removes and marks the items of `popup` (a prepared popup of menu 158, or a submenu of
// one) as the state asks. Items a popup does not hold are passed over.
void ApplyMenuRules(ui::CPNGMenu& menu, QMenu* popup, const MenuState& state);

} // namespace zal
