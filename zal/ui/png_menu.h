#pragma once

#include "zal/res/menu_158.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QAction;
class QFontMetrics;
class QMenu;
class QPainter;
class QRect;
class QSize;
class QStyle;
class QWidget;

namespace zal::ui {

// What the menu keeps for every item it draws itself.
struct MenuItemRecord
{
    QImage icon;        // null: no icon
    QString text;       // at most kMaxItemText characters; "\t" starts the shortcut label
    bool radio = false; // a checked item shows a bullet instead of a check mark
};

// A popup menu of a menu resource whose items the program draws itself: PNG icons, fixed item
// heights, and the themed or classic looks of checked, disabled and selected items.
//
// Items carry their command id as QAction::data() (0 for separators and submenus).
class CPNGMenu
{
public:
    static constexpr int kMaxItemText = 259;
    static constexpr int kSeparatorHeight = 6;

    // `mainWindow` gives the font items are measured and drawn in and parents the popups.
    explicit CPNGMenu(QWidget* mainWindow = nullptr);
    ~CPNGMenu();
    CPNGMenu(const CPNGMenu&) = delete;
    CPNGMenu& operator=(const CPNGMenu&) = delete;

    // Builds the popups of menu resource `resourceId`; false when there is no such menu.
    bool LoadMenu(int resourceId);
    int PopupCount() const { return int(popups_.size()); }
    QMenu* GetSubMenu(int position) const;
    // Frees every popup, record and icon.
    void DestroyMenu();

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height) { itemHeight_ = height; }
    int IconSize() const { return iconSize_; }
    void SetIconSize(int size) { iconSize_ = size; }

    // Gives every item of `menu` and of its submenus, depth first, a record and lets this menu
    // measure and draw them.
    void MakeOwnerDraw(QMenu* menu);

    MenuItemRecord* RecordOf(const QAction* action);
    const MenuItemRecord* RecordOf(const QAction* action) const;
    // Icon from PNG resource `pngId` (left out when the resource is missing).
    bool SetItemIcon(QAction* action, int pngId);
    // New text for the item, cut to kMaxItemText characters.
    bool SetItemText(QAction* action, const QString& text);
    // Check mark (or, with `radio`, a bullet) on or off.
    static void CheckItem(QAction* action, bool checked, bool radio, CPNGMenu* owner = nullptr);
    // Like the system's radio check of a command range: `id` gets the bullet, the other commands
    // first..last of `menu` (searched depth first) lose their marks.
    void CheckRadioItem(QMenu* menu, int first, int last, int id);

    // Lookups and removal by command id (depth first) or by position.
    static QAction* FindCommand(QMenu* menu, int id);
    static QAction* ItemAt(QMenu* menu, int position);
    static int CommandOf(const QAction* action);
    bool RemoveCommand(QMenu* menu, int id);

    // Size of an item: separators kSeparatorHeight high, other items the item height; the width
    // is the larger of the text's and 100, plus the item height and the check column.
    QSize MeasureItem(const QAction* action, const QFontMetrics& metrics) const;
    // Draws one item into `rect` of `menu`.
    void DrawItem(QPainter& painter, const QMenu* menu, const QAction* action, const QRect& rect,
                  bool selected) const;
    // Menu background and frame.
    void DrawBackground(QPainter& painter, const QMenu* menu, const QRect& rect) const;

    bool Owns(const QMenu* menu) const;

    // The menu being shown by ShowPopupMenu, or nullptr.
    static CPNGMenu* Current();
    static void SetCurrent(CPNGMenu* menu);

private:
    void AddItems(QMenu* menu, const std::vector<res::MenuItemData>& items);

    QPointer<QWidget> mainWindow_;
    int itemHeight_ = 20;
    int iconSize_ = 16;
    bool themed_ = false; // theme looks chosen at construction, as the theme is opened then
    // Children of the main window when there is one, which may delete them first.
    std::vector<QPointer<QMenu>> popups_;
    QHash<const QAction*, MenuItemRecord> records_;
    std::unique_ptr<QStyle> style_;
};

} // namespace zal::ui
