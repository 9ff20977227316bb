/*
 * Adjusts a prepared popup of menu 158 just before it is shown: items are greyed by command id or
 * by position, radio items are checked and commands removed according to MenuState. The main-list
 * popup is recognised by its first item being the Advanced command, and position-based rules apply
 * only to that popup. Id-based rules apply to any popup, and Grey passes over ids a popup does not
 * hold.
 */
#include "zal/app/menu_rules.h"

#include "zal/res/menu_158.h"
#include "zal/ui/png_menu.h"

#include <QAction>
#include <QMenu>

namespace zal {
namespace {

using namespace res;

constexpr int kClearAclPosition = 2;  // the "Clear Access Control List" submenu of "MainPop"
constexpr int kNtfsOnlyPositions = 9; // "Advanced..." to "Replace all child object permissions"

void Grey(QMenu* popup, int id)
{
    if (QAction* item = ui::CPNGMenu::FindCommand(popup, id))
        item->setEnabled(false);
}

void GreyAt(QMenu* popup, int position)
{
    if (QAction* item = ui::CPNGMenu::ItemAt(popup, position))
        item->setEnabled(false);
}

bool IsMainListPopup(QMenu* popup)
{
    // A popup whose first item is missing or holds another command counts as a submenu or another
    // popup.
    return ui::CPNGMenu::CommandOf(ui::CPNGMenu::ItemAt(popup, 0)) == kCmdAdvanced;
}

} // namespace

void ApplyMenuRules(ui::CPNGMenu& menu, QMenu* popup, const MenuState& s)
{
    if (!popup)
        return;
    // The number of selected rows drives most rules: zero greys the commands that act on a
    // selection, and any count but one greys the single-item commands.
    const int a = s.selected;
    const bool mainList = IsMainListPopup(popup);

    if (mainList) {
        if (!(s.canPaste && a >= 1))
            Grey(popup, kCmdPasteSecurity);
        if (a == 0) {
            GreyAt(popup, kClearAclPosition);
            Grey(popup, kCmdProperties);
        }
    }
    if (a == 0) {
        for (int id : {kCmdCopySecurity, kCmdInheritance, kCmdBookmarkSelected, kCmdOpen,
                       kCmdRemoveFromList, kCmdCreateBackup})
            Grey(popup, id);
    }
    // Example: with two rows selected, the copy, replace-children and advanced commands are
    // greyed; with one selected file, only replace-children is.
    if (a != 1) {
        for (int id : {kCmdCopySecurity, kCmdReplaceChildren, kCmdAdvanced})
            Grey(popup, id);
    } else if (!s.selectedIsFolder) {
        Grey(popup, kCmdReplaceChildren);
    }

    if (s.editMode) {
        // The mode pair is a radio group, so checking one unchecks the other.
        menu.CheckRadioItem(popup, kCmdEditMode, kCmdBrowseMode, kCmdEditMode);
        menu.RemoveCommand(popup, kCmdBookmarkFolder);
        menu.RemoveCommand(popup, kCmdSendToEditView);
        if (s.editListEmpty)
            Grey(popup, kCmdBookmarkAll);
    } else {
        Grey(popup, kCmdAddItems);
        menu.CheckRadioItem(popup, kCmdEditMode, kCmdBrowseMode, kCmdBrowseMode);
        menu.RemoveCommand(popup, kCmdRemoveFromList);
        if (a == 0)
            Grey(popup, kCmdSendToEditView);
        // In browse mode, an open folder that is not on NTFS greys the first nine positions of the
        // main popup and the bookmark, backup and send commands. An empty folder means the drives
        // view, where these rules do not apply.
        if (!s.currentFolder.isEmpty() && !s.currentFolderNtfs) {
            if (mainList)
                for (int p = 0; p < kNtfsOnlyPositions; ++p)
                    GreyAt(popup, p);
            for (int id : {kCmdBookmarkAll, kCmdBookmarkFolder, kCmdBookmarkSelected,
                           kCmdCreateBackup, kCmdSendToEditView})
                Grey(popup, id);
        }
        if (s.currentFolder.isEmpty())
            Grey(popup, kCmdInheritance);
    }
    // Applies in both modes.
    if (s.currentFolder.isEmpty())
        Grey(popup, kCmdBookmarkFolder);
}

} // namespace zal
