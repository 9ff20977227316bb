// Menu 158 against the menu tables: ids, texts with their padding and shortcut labels,
// separators and submenus.
#include "zal/res/menu_158.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using zal::res::MenuItemData;

namespace {

// One line per item: "<id> <text>", "-" for a separator, "> <title>" for a submenu whose items
// follow indented by two spaces.
void Flatten(const std::vector<MenuItemData>& items, const std::string& indent,
             std::vector<std::string>* out)
{
    // Walks the items in order; a popup adds its title line and then its children with two more
    // spaces, so the nested Bookmarks list in [MAIN] yields "  > Bookmarks" followed by "    32810
    // ...".
    for (const MenuItemData& item : items) {
        switch (item.kind) {
        case MenuItemData::Kind::Separator:
            // Separators print as a bare "-", so a nonzero id on one would not show in the lines;
            // this check catches it.
            EXPECT_EQ(item.id, 0);
            out->push_back(indent + "-");
            break;
        case MenuItemData::Kind::Popup:
            out->push_back(indent + "> " + item.text.toStdString());
            Flatten(item.items, indent + "  ", out);
            break;
        case MenuItemData::Kind::Command:
            // The text goes through untouched, including any padding and the tab before a shortcut
            // label. " [default]" is appended only for the default command, as for 32837 in
            // AdvPop.
            out->push_back(indent + std::to_string(item.id) + " " + item.text.toStdString() +
                           (item.isDefault ? " [default]" : ""));
            break;
        }
    }
}

// Padding is built by count so the expected strings stay readable: Pad(16) puts sixteen spaces
// between "folders..." and "\tCtrl+O".
std::string Pad(int n)
{
    return std::string(size_t(n), ' ');
}

// The trustee items are both the AddACE popup and the Add Access Control Entry submenu of AdvPop,
// so they are listed once. The first item ends in a space and the last in 21 spaces, and both are
// compared exactly.
const std::vector<std::string> kTrustees = {"32777 Current User - ",
                                            "-",
                                            "32773 Everyone",
                                            "32772 Administrators",
                                            "32776 TrustedInstaller",
                                            "32774 SYSTEM",
                                            "-",
                                            "32771 Advanced..." + Pad(21)};

// The scope items are shared the same way, between the ApplyTo popup and the Apply To submenu of
// AdvPop.
const std::vector<std::string> kScopes = {"32779 This folder only",
                                          "32780 This folder,subfolders and files",
                                          "32781 This folder and subfolders",
                                          "32782 This folder and files",
                                          "32783 Subfolders and files only",
                                          "32784 Subfolders only",
                                          "32785 Files only"};

// Adds one level of indent, which matches what Flatten prints for the children of a popup. The
// trustee and scope lists hold no submenus, so one level is enough.
std::vector<std::string> Indented(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& line : lines)
        out.push_back("  " + line);
    return out;
}

// Concatenates the parts in argument order, so AdvPop can mix literal lines with the shared
// indented lists.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Describes one top-level popup: its index in Menu158(), its expected title and the exact Flatten
// output of its items.
struct PopupCase
{
    int position;
    std::string name;
    std::vector<std::string> lines;
};

// Six cases, positions 0 to 5, one for each top-level entry the size check in the test allows.
std::vector<PopupCase> Cases()
{
    return {
        {0,
         "[MAIN]",
         {
             "32820 Add files or folders..." + Pad(16) + "\tCtrl+O",
             "> Backup and Restore",
             "  32821 Create Backup file for selected items...",
             "  32822 Restore from a Backup file...",
             "  -",
             "  32845 Reset Security settings ...",
             "-",
             "> View",
             "  32818 Edit Mode",
             "  32819 Browse Mode",
             "-",
             "> Bookmarks",
             "  > Bookmarks",
             "    32810 ...",
             "  -",
             "  32809 Bookmark Manager",
             "  -",
             "  32806 Bookmark selected items...",
             "  32807 Bookmark all items...",
             "  32808 Bookmark Current Directory...",
             "-",
             "32815 About Velmora...",
             "32834 Check for Updates...",
             "-",
             "32816 Exit\tAlt+F4",
         }},
        {1,
         "MainPop",
         {
             "32786 Advanced...\tCtrl+Enter",
             "-",
             "> Clear Access Control List",
             "  32827 Create a Null DACL",
             "  32829 Create an Empty DACL",
             "-",
             "32788 Copy Security settings\tCtrl+C",
             "32789 Paste Security settings" + Pad(13) + "\tCtrl+V",
             "-",
             "32790 Inheritance Permissions",
             "32791 Replace all child object permissions",
             "-",
             "32832 Open",
             "32830 Remove from list\tDelete",
             "32840 Send to Edit View",
             "-",
             "> View",
             "  32818 Edit Mode",
             "  32819 Browse Mode",
             "32831 Refresh\tF5",
             "-",
             "32792 Properties",
         }},
        {2, "AddACE", kTrustees},
        {3, "ApplyTo", kScopes},
        {4, "AdvPop",
         Join({{"32837 Expand/Collapse [default]", "-", "> Add Access Control Entry..."},
               Indented(kTrustees),
               {"32794 Remove Access Control Entries", "-", "> Apply To"},
               Indented(kScopes),
               {"-", "32795 Creating an empty DACL", "-", "32796 Copy Access Control Entries",
                "32797 Paste Access Control Entries", "-", "32851 Export Security descriptor...",
                "32852 Import Security descriptor..."}})},
        {5, "RestorePop", {"32823 Copy Security Settings", "32847 Advanced Security Settings..."}},
    };
}

// Lets gtest label a failing parameter by position and name instead of dumping the struct's bytes.
void PrintTo(const PopupCase& c, std::ostream* os)
{
    *os << "popup " << c.position << " " << c.name;
}

class Menu158Popup : public testing::TestWithParam<PopupCase>
{};

TEST_P(Menu158Popup, MatchesTheMenuTable)
{
    const PopupCase& c = GetParam();
    const auto& menu = zal::res::Menu158();
    // Asserting the size first stops the test before it indexes at c.position if the table has
    // changed length.
    ASSERT_EQ(menu.size(), 6u);
    const MenuItemData& popup = menu[size_t(c.position)];
    EXPECT_EQ(popup.kind, MenuItemData::Kind::Popup);
    EXPECT_EQ(popup.text.toStdString(), c.name);
    std::vector<std::string> lines;
    Flatten(popup.items, "", &lines);
    // Compares the whole vector, so an extra, missing or reordered item fails just like a changed
    // text.
    EXPECT_EQ(lines, c.lines);
}

// Names the instances Popup0 to Popup5; gtest needs each generated name to be unique within the
// suite.
INSTANTIATE_TEST_SUITE_P(AllPopups, Menu158Popup, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PopupCase>& info) {
                             return "Popup" + std::to_string(info.param.position);
                         });

TEST(Menu158, OnlyMenu158Exists)
{
    // Compares addresses, so the loader must hand out the very table that Menu158() returns.
    EXPECT_EQ(zal::res::LoadMenuResource(158), &zal::res::Menu158());
    // Any other number, such as the next one, has no menu.
    EXPECT_EQ(zal::res::LoadMenuResource(159), nullptr);
}

TEST(Menu158, AdvPopPositionsMatchTheEntryPopupTable)
{
    // The advanced dialog addresses these by position.
    const MenuItemData& adv = zal::res::Menu158()[zal::res::kPopupAdvanced];
    // The 14 items and the positions checked below are the direct children in the AdvPop case:
    // separators at 1, 4, 6, 8 and 11, and submenus at 2 and 5.
    ASSERT_EQ(adv.items.size(), 14u);
    for (size_t pos : {1u, 4u, 6u, 8u, 11u})
        EXPECT_EQ(adv.items[pos].kind, MenuItemData::Kind::Separator) << pos;
    EXPECT_EQ(adv.items[2].kind, MenuItemData::Kind::Popup);
    EXPECT_EQ(adv.items[5].kind, MenuItemData::Kind::Popup);
}

} // namespace
