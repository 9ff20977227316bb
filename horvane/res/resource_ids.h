#pragma once

// Resource numbers of Horvane's pictures, menus, dialogs and strings, and its command ids.
namespace horvane::res {

// Pictures.
inline constexpr int IDI_APP = 101;          // application and tray icon
inline constexpr int IDB_BG_TILE = 133;      // background tile of the clock and the About box
inline constexpr int IDI_TIME_SERVICE = 154; // About box, first icon
inline constexpr int IDI_MAKER = 151;        // About box, second icon
inline constexpr int IDB_ABOUT = 164;        // About box picture

// Menus.
inline constexpr int IDR_MENU_BAR = 128;
inline constexpr int IDR_MENU_CONTEXT = 129;
inline constexpr int IDR_MENU_TRAY = 130;

// Dialogs.
inline constexpr int IDD_ABOUT = 100;

// Strings.
inline constexpr int IDS_APP_TITLE = 103;

// Commands.
inline constexpr int ID_TIME_ZONE = 1022;
inline constexpr int ID_QUERY_TIME = 32771;
inline constexpr int ID_CORRECT_CLOCK = 32772;
inline constexpr int ID_TIME_SETTINGS = 32773;
inline constexpr int ID_TOPMOST = 32778;
inline constexpr int ID_FONT = 32783;
inline constexpr int ID_DISPLAY_FORMAT = 32786;
inline constexpr int ID_TITLE_BAR = 32789;
inline constexpr int ID_TOP_LEFT = 32790;
inline constexpr int ID_BOTTOM_LEFT = 32791;
inline constexpr int ID_TOP_RIGHT = 32792;
inline constexpr int ID_BOTTOM_RIGHT = 32793;
inline constexpr int ID_MINIMIZE = 32796;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;

// Tray icon.
inline constexpr int ID_TRAY_ICON = 4003;

// About box controls.
inline constexpr int IDC_ABOUT_ICON_1 = 1031;
inline constexpr int IDC_ABOUT_PICTURE = 1032;
inline constexpr int IDC_ABOUT_ICON_2 = 1033;
inline constexpr int IDC_ABOUT_TEXT_FIRST = 1038; // five credit texts, 1038..1042
inline constexpr int IDC_ABOUT_TITLE = 1043;

} // namespace horvane::res
