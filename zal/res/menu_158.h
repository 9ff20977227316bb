#pragma once

#include <QString>
#include <vector>

namespace zal::res {

// One entry of a menu resource: a command, a separator or a submenu.
struct MenuItemData
{
    enum class Kind
    {
        Command,
        Separator,
        Popup,
    };

    Kind kind = Kind::Command;
    int id = 0;                      // command id; 0 for separators and submenus
    QString text;                    // as stored, padding spaces and "\t" + shortcut label included
    bool isDefault = false;          // shown in bold as the popup's default item
    std::vector<MenuItemData> items; // submenu content (Kind::Popup only)
};

// Positions of the six popups of menu 158.
enum Menu158Popup
{
    kPopupMain = 0,     // "[MAIN]"
    kPopupMainList = 1, // "MainPop"
    kPopupTrustee = 2,  // "AddACE"
    kPopupApplyTo = 3,  // "ApplyTo"
    kPopupAdvanced = 4, // "AdvPop"
    kPopupRestore = 5,  // "RestorePop"
};

constexpr int kMenuResourceMain = 158;

// Command ids of menu 158 that code refers to by name.
enum MenuCommand
{
    kCmdTrusteeAdvanced = 32771,
    kCmdTrusteeAdministrators = 32772,
    kCmdTrusteeEveryone = 32773,
    kCmdTrusteeSystem = 32774,
    kCmdTrusteeTrustedInstaller = 32776,
    kCmdTrusteeCurrentUser = 32777,
    kCmdApplyToFirst = 32779, // "This folder only"; the seven scopes follow in order
    kCmdApplyToLast = 32785,  // "Files only"
    kCmdAdvanced = 32786,
    kCmdCopySecurity = 32788,
    kCmdPasteSecurity = 32789,
    kCmdInheritance = 32790,
    kCmdReplaceChildren = 32791,
    kCmdProperties = 32792,
    kCmdRemoveAces = 32794,
    kCmdEmptyDaclAdvanced = 32795,
    kCmdCopyAces = 32796,
    kCmdPasteAces = 32797,
    kCmdBookmarkSelected = 32806,
    kCmdBookmarkAll = 32807,
    kCmdBookmarkFolder = 32808,
    kCmdBookmarkManager = 32809,
    kCmdBookmarkPlaceholder = 32810,
    kCmdAbout = 32815,
    kCmdExit = 32816,
    kCmdEditMode = 32818,
    kCmdBrowseMode = 32819,
    kCmdAddItems = 32820,
    kCmdCreateBackup = 32821,
    kCmdRestoreBackup = 32822,
    kCmdRestoreCopy = 32823,
    kCmdNullDacl = 32827,
    kCmdEmptyDacl = 32829,
    kCmdRemoveFromList = 32830,
    kCmdRefresh = 32831,
    kCmdOpen = 32832,
    kCmdCheckUpdates = 32834,
    kCmdExpandCollapse = 32837,
    kCmdSendToEditView = 32840,
    kCmdResetDefaults = 32845,
    kCmdRestoreAdvanced = 32847,
    kCmdExportDescriptor = 32851,
    kCmdImportDescriptor = 32852,
    kCmdBookmarkFirst = 1324, // bookmark n has command 1324 + n
};

// The six popups of menu 158 in resource order; each is a Kind::Popup entry named as in the
// resource ("[MAIN]", "MainPop", ...).
const std::vector<MenuItemData>& Menu158();

// The popups of menu resource `id`, or nullptr when there is no such menu.
const std::vector<MenuItemData>* LoadMenuResource(int id);

} // namespace zal::res
