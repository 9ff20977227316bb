/*
 * Builds menu resource 158 once as an in-memory tree of MenuItemData and hands it out by resource
 * number. Cmd, Sep and Pop make the three kinds of entry. ViewItems, TrusteeItems and ApplyToItems
 * return lists that appear in more than one popup, so every copy is built from the same code.
 * Build assembles the six top-level popups in the positions named by Menu158Popup. Menu158 keeps
 * the result in a function-local static, and LoadMenuResource maps resource number 158 to it.
 */
#include "zal/res/menu_158.h"

namespace zal::res {
namespace {

using Kind = MenuItemData::Kind;

// A command entry with no submenu. isDefault is set only for the item a popup shows in bold as its
// default.
MenuItemData Cmd(int id, QString text, bool isDefault = false)
{
    return MenuItemData{Kind::Command, id, std::move(text), isDefault, {}};
}

// Separators carry id 0 and no text.
MenuItemData Sep()
{
    return MenuItemData{Kind::Separator, 0, {}, false, {}};
}

// Submenus carry id 0, and their entries are moved into items.
MenuItemData Pop(QString text, std::vector<MenuItemData> items)
{
    return MenuItemData{Kind::Popup, 0, std::move(text), false, std::move(items)};
}

// The padding is part of the stored text. For example, Spaces(16) puts 16 spaces between "Add
// files or folders..." and "\tCtrl+O".
QString Spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Shared by the View submenus of "[MAIN]" and "MainPop".
std::vector<MenuItemData> ViewItems()
{
    return {Cmd(kCmdEditMode, QStringLiteral("Edit Mode")),
            Cmd(kCmdBrowseMode, QStringLiteral("Browse Mode"))};
}

// Used twice: as the top-level "AddACE" popup and as the "Add Access Control Entry..." submenu of
// "AdvPop".
std::vector<MenuItemData> TrusteeItems()
{
    return {
        Cmd(kCmdTrusteeCurrentUser, QStringLiteral("Current User - ")),
        Sep(),
        Cmd(kCmdTrusteeEveryone, QStringLiteral("Everyone")),
        Cmd(kCmdTrusteeAdministrators, QStringLiteral("Administrators")),
        Cmd(kCmdTrusteeTrustedInstaller, QStringLiteral("TrustedInstaller")),
        Cmd(kCmdTrusteeSystem, QStringLiteral("SYSTEM")),
        Sep(),
        Cmd(kCmdTrusteeAdvanced, QStringLiteral("Advanced...") + Spaces(21)),
    };
}

// The literal ids run 32779 to 32785 in the same order as kCmdApplyToFirst to kCmdApplyToLast. A
// scope's position is therefore id minus kCmdApplyToFirst; for example, "Subfolders only" (32784)
// is position 5.
std::vector<MenuItemData> ApplyToItems()
{
    return {
        Cmd(32779, QStringLiteral("This folder only")),
        Cmd(32780, QStringLiteral("This folder,subfolders and files")),
        Cmd(32781, QStringLiteral("This folder and subfolders")),
        Cmd(32782, QStringLiteral("This folder and files")),
        Cmd(32783, QStringLiteral("Subfolders and files only")),
        Cmd(32784, QStringLiteral("Subfolders only")),
        Cmd(32785, QStringLiteral("Files only")),
    };
}

// Returns the six popups in the order Menu158Popup numbers them, from kPopupMain at 0 to
// kPopupRestore at 5.
std::vector<MenuItemData> Build()
{
    // Shortcut labels such as "\tCtrl+O" and "\tAlt+F4" are only part of the text. Nothing here
    // binds a key to the command.
    MenuItemData main = Pop(
        QStringLiteral("[MAIN]"),
        {
            Cmd(kCmdAddItems, QStringLiteral("Add files or folders...") + Spaces(16) +
                                  QStringLiteral("\tCtrl+O")),
            Pop(QStringLiteral("Backup and Restore"),
                {Cmd(kCmdCreateBackup, QStringLiteral("Create Backup file for selected items...")),
                 Cmd(kCmdRestoreBackup, QStringLiteral("Restore from a Backup file...")), Sep(),
                 Cmd(kCmdResetDefaults, QStringLiteral("Reset Security settings ..."))}),
            Sep(),
            Pop(QStringLiteral("View"), ViewItems()),
            Sep(),
            Pop(QStringLiteral("Bookmarks"),
                {Pop(QStringLiteral("Bookmarks"),
                     {Cmd(kCmdBookmarkPlaceholder, QStringLiteral("..."))}),
                 Sep(), Cmd(kCmdBookmarkManager, QStringLiteral("Bookmark Manager")), Sep(),
                 Cmd(kCmdBookmarkSelected, QStringLiteral("Bookmark selected items...")),
                 Cmd(kCmdBookmarkAll, QStringLiteral("Bookmark all items...")),
                 Cmd(kCmdBookmarkFolder, QStringLiteral("Bookmark Current Directory..."))}),
            Sep(),
            Cmd(kCmdAbout, QStringLiteral("About Velmora...")),
            Cmd(kCmdCheckUpdates, QStringLiteral("Check for Updates...")),
            Sep(),
            Cmd(kCmdExit, QStringLiteral("Exit\tAlt+F4")),
        });

    // The context popup is stored under the name "MainPop". Its View submenu is a second copy
    // built by ViewItems.
    MenuItemData mainList =
        Pop(QStringLiteral("MainPop"),
            {
                Cmd(kCmdAdvanced, QStringLiteral("Advanced...\tCtrl+Enter")),
                Sep(),
                Pop(QStringLiteral("Clear Access Control List"),
                    {Cmd(kCmdNullDacl, QStringLiteral("Create a Null DACL")),
                     Cmd(kCmdEmptyDacl, QStringLiteral("Create an Empty DACL"))}),
                Sep(),
                Cmd(kCmdCopySecurity, QStringLiteral("Copy Security settings\tCtrl+C")),
                Cmd(kCmdPasteSecurity, QStringLiteral("Paste Security settings") + Spaces(13) +
                                           QStringLiteral("\tCtrl+V")),
                Sep(),
                Cmd(kCmdInheritance, QStringLiteral("Inheritance Permissions")),
                Cmd(kCmdReplaceChildren, QStringLiteral("Replace all child object permissions")),
                Sep(),
                Cmd(kCmdOpen, QStringLiteral("Open")),
                Cmd(kCmdRemoveFromList, QStringLiteral("Remove from list\tDelete")),
                Cmd(kCmdSendToEditView, QStringLiteral("Send to Edit View")),
                Sep(),
                Pop(QStringLiteral("View"), ViewItems()),
                Cmd(kCmdRefresh, QStringLiteral("Refresh\tF5")),
                Sep(),
                Cmd(kCmdProperties, QStringLiteral("Properties")),
            });

    // "Expand/Collapse" is the only entry in the whole tree created with isDefault true.
    MenuItemData advanced =
        Pop(QStringLiteral("AdvPop"),
            {
                Cmd(kCmdExpandCollapse, QStringLiteral("Expand/Collapse"), true),
                Sep(),
                Pop(QStringLiteral("Add Access Control Entry..."), TrusteeItems()),
                Cmd(kCmdRemoveAces, QStringLiteral("Remove Access Control Entries")),
                Sep(),
                Pop(QStringLiteral("Apply To"), ApplyToItems()),
                Sep(),
                Cmd(kCmdEmptyDaclAdvanced, QStringLiteral("Creating an empty DACL")),
                Sep(),
                Cmd(kCmdCopyAces, QStringLiteral("Copy Access Control Entries")),
                Cmd(kCmdPasteAces, QStringLiteral("Paste Access Control Entries")),
                Sep(),
                Cmd(kCmdExportDescriptor, QStringLiteral("Export Security descriptor...")),
                Cmd(kCmdImportDescriptor, QStringLiteral("Import Security descriptor...")),
            });

    // A two-command popup with no separators or submenus.
    MenuItemData restore =
        Pop(QStringLiteral("RestorePop"),
            {Cmd(kCmdRestoreCopy, QStringLiteral("Copy Security Settings")),
             Cmd(kCmdRestoreAdvanced, QStringLiteral("Advanced Security Settings..."))});

    // Positions 2 and 3 are built inline from the shared lists. Reordering this list would break
    // the Menu158Popup indexes that code uses to pick popups.
    return {std::move(main),
            std::move(mainList),
            Pop(QStringLiteral("AddACE"), TrusteeItems()),
            Pop(QStringLiteral("ApplyTo"), ApplyToItems()),
            std::move(advanced),
            std::move(restore)};
}

} // namespace

// The static is built on the first call only; C++ makes that initialization thread-safe. The
// returned reference stays valid for the rest of the run.
const std::vector<MenuItemData>& Menu158()
{
    static const std::vector<MenuItemData> menu = Build();
    return menu;
}

const std::vector<MenuItemData>* LoadMenuResource(int id)
{
    // Any other number, such as 185, gives nullptr, so callers must check before dereferencing.
    return id == kMenuResourceMain ? &Menu158() : nullptr;
}

} // namespace zal::res
