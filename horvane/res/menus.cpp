/*
 * Describes the three menu resources as trees of MenuEntry values and hands them out by resource
 * number. Cmd, Sep and Popup build single entries, and LoadMenu builds each tree once on its first
 * call and returns references to it. The context and tray menus each hold one untitled popup whose
 * items form the menu.
 */
#include "horvane/res/menus.h"

#include "horvane/res/resource_ids.h"

namespace horvane::res {

namespace {

MenuEntry Cmd(int id, const char* text)
{
    return {MenuEntry::Kind::Command, id, QString::fromUtf8(text), {}};
}

MenuEntry Sep()
{
    return {MenuEntry::Kind::Separator, 0, {}, {}};
}

MenuEntry Popup(const char* text, std::vector<MenuEntry> items)
{
    return {MenuEntry::Kind::Popup, 0, QString::fromUtf8(text), std::move(items)};
}

// Shared by the menu bar's display popup and the context menu's nested popup; each call returns a
// fresh copy of the eight entries.
std::vector<MenuEntry> DisplayItems()
{
    return {Cmd(ID_DISPLAY_FORMAT, "日期與時間格式設定..."),
            Cmd(ID_FONT, "字型選取 ..."),
            Cmd(ID_TITLE_BAR, "顯示標題列"),
            Cmd(ID_TOPMOST, "桌面最上層"),
            Cmd(ID_TOP_LEFT, "置於左上角"),
            Cmd(ID_BOTTOM_LEFT, "置於左下角"),
            Cmd(ID_TOP_RIGHT, "置於右上角"),
            Cmd(ID_BOTTOM_RIGHT, "置於右下角")};
}

std::vector<MenuEntry> MenuBar()
{
    return {
        Popup("校時", {Cmd(ID_QUERY_TIME, "查詢標準時間"), Cmd(ID_CORRECT_CLOCK, "更改系統時間"),
                       Cmd(ID_TIME_SETTINGS, "網路校時設定 ..."),
                       Cmd(ID_TIME_ZONE, "設定系統時區 ..."), Sep(), Cmd(ID_APP_EXIT, "結束")}),
        Popup("顯示", DisplayItems()), Cmd(ID_APP_ABOUT, "關於..."), Cmd(ID_MINIMIZE, "最小化")};
}

std::vector<MenuEntry> ContextMenu()
{
    return {
        Popup("", {Cmd(ID_QUERY_TIME, "查詢標準時間"), Cmd(ID_CORRECT_CLOCK, "更改系統時間"),
                   Cmd(ID_TIME_SETTINGS, "網路校時設定 ..."), Cmd(ID_TIME_ZONE, "設定系統時區 ..."),
                   Sep(), Popup("顯示設定 ...", DisplayItems()), Cmd(ID_MINIMIZE, "最小化"),
                   Cmd(ID_APP_ABOUT, "關於..."), Sep(), Cmd(ID_APP_EXIT, "結束")})};
}

std::vector<MenuEntry> TrayMenu()
{
    return {Popup("", {Cmd(ID_QUERY_TIME, "查詢標準時間"), Cmd(ID_CORRECT_CLOCK, "更改系統時間"),
                       Cmd(ID_APP_EXIT, "結束")})};
}

} // namespace

const std::vector<MenuEntry>& LoadMenu(int id)
{
    // Built once, on the first call; the returned references stay valid until the program exits.
    static const std::vector<MenuEntry> bar = MenuBar();
    static const std::vector<MenuEntry> context = ContextMenu();
    static const std::vector<MenuEntry> tray = TrayMenu();
    // Unknown numbers get this empty vector, so the returned reference never dangles.
    static const std::vector<MenuEntry> none;
    switch (id) {
    case IDR_MENU_BAR:
        return bar;
    case IDR_MENU_CONTEXT:
        return context;
    case IDR_MENU_TRAY:
        return tray;
    default:
        return none;
    }
}

} // namespace horvane::res
