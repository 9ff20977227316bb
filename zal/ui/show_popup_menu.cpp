/*
 * Shows one popup of the menu resource at the cursor. ShowPopupMenu loads the menu into a CPNGMenu
 * and sets item height and icon size. PreparePopup then takes the submenu and applies the changes
 * for its position. The optional init callback runs next, the popup runs modally at an origin
 * worked out from the flags, and the chosen id is returned and, optionally, posted to the owner.
 * CurrentMenuScope keeps the menu registered as current for the whole call, including while the
 * popup is open.
 */
#include "zal/ui/show_popup_menu.h"

#include "zal/res/menu_158.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/ui_environment.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace zal::ui {
namespace {

constexpr int kPngBookmark = 180;
constexpr int kPngClearAcl = 179;
constexpr int kPngTrusteeAdvanced = 159;
constexpr int kClearAclPosition = 2; // in popup 1
constexpr int kAddEntryPosition = 2; // the trustee submenu in popup 4

// The inner "Bookmarks" submenu of popup 0: the one holding the placeholder "...".
QMenu* BookmarkSubmenu(QMenu* popup)
{
    QAction* placeholder = CPNGMenu::FindCommand(popup, res::kCmdBookmarkPlaceholder);
    // The submenu is the QMenu that parents the placeholder action; the result is nullptr when the
    // placeholder or such a parent is missing.
    return placeholder ? qobject_cast<QMenu*>(placeholder->parent()) : nullptr;
}

QList<QAction*> AppendBookmarkItems(CPNGMenu& menu, QMenu* popup)
{
    QList<QAction*> added;
    QMenu* bookmarks = BookmarkSubmenu(popup);
    if (!bookmarks)
        return added;
    const QStringList& names = Environment().bookmarkNames;
    for (int n = 0; n < names.size(); ++n) {
        QAction* action = bookmarks->addAction(names[n].left(CPNGMenu::kMaxItemText));
        // Ids are consecutive from kCmdBookmarkFirst in list order, so bookmark 2 gets
        // kCmdBookmarkFirst + 2.
        action->setData(res::kCmdBookmarkFirst + n);
        added.append(action);
    }
    // The placeholder is removed only when at least one bookmark was added.
    if (!added.isEmpty())
        menu.RemoveCommand(bookmarks, res::kCmdBookmarkPlaceholder);
    return added;
}

void AdjustTrusteeMenu(CPNGMenu& menu, QMenu* trustees)
{
    if (!trustees)
        return;
    if (QAction* first = CPNGMenu::ItemAt(trustees, 0)) {
        const MenuItemRecord* record = menu.RecordOf(first);
        // The user name is appended to the resource's text when a record exists, rather than to
        // the displayed text.
        const QString resourceText = record ? record->text : first->text();
        menu.SetItemText(first, resourceText + Environment().currentUserName);
    }
    menu.SetItemIcon(CPNGMenu::FindCommand(trustees, res::kCmdTrusteeAdvanced),
                     kPngTrusteeAdvanced);
    if (Environment().osVersion < 6.0f)
        menu.RemoveCommand(trustees, res::kCmdTrusteeTrustedInstaller);
}

// Makes `menu` the current popup menu for as long as it lives.
class CurrentMenuScope
{
public:
    explicit CurrentMenuScope(CPNGMenu* menu) { CPNGMenu::SetCurrent(menu); }
    // The reset runs on every return from ShowPopupMenu, including the early ones.
    ~CurrentMenuScope() { CPNGMenu::SetCurrent(nullptr); }
};

} // namespace

QMenu* PreparePopup(CPNGMenu& menu, int position)
{
    QMenu* popup = menu.GetSubMenu(position);
    if (!popup)
        return nullptr;
    QList<QAction*> bookmarkItems;
    if (position == res::kPopupMain)
        bookmarkItems = AppendBookmarkItems(menu, popup);
    menu.MakeOwnerDraw(popup);

    switch (position) {
    case res::kPopupMain:
        for (QAction* item : bookmarkItems)
            menu.SetItemIcon(item, kPngBookmark);
        break;
    case res::kPopupMainList:
        menu.SetItemIcon(CPNGMenu::ItemAt(popup, kClearAclPosition), kPngClearAcl);
        break;
    case res::kPopupTrustee:
        AdjustTrusteeMenu(menu, popup);
        break;
    case res::kPopupAdvanced:
        // In the advanced popup, the trustee menu is the submenu of the item at kAddEntryPosition.
        if (QAction* item = CPNGMenu::ItemAt(popup, kAddEntryPosition))
            AdjustTrusteeMenu(menu, item->menu());
        break;
    default:
        break;
    }
    return popup;
}

QPoint PopupOrigin(QPoint cursor, QSize size, unsigned flags)
{
    QPoint origin = cursor;
    // For example, cursor (500,300), size 120x80 and right plus bottom alignment give origin
    // (380,220).
    if (flags & kTrackRightAlign)
        origin.rx() -= size.width();
    if (flags & kTrackBottomAlign)
        origin.ry() -= size.height();
    return origin;
}

int ShowPopupMenu(int position, QWidget* owner, unsigned flags, const PopupInit& init)
{
    // The cursor is read first, so the popup opens where the cursor was when the call began.
    const QPoint cursor = QCursor::pos();
    CPNGMenu menu(owner);
    CurrentMenuScope current(&menu);
    if (!menu.LoadMenu(res::kMenuResourceMain))
        return 0;
    menu.SetItemHeight(24);
    menu.SetIconSize(16);
    QMenu* popup = PreparePopup(menu, position);
    if (!popup)
        return 0;
    if (init)
        init(menu, popup);

    // exec runs a nested event loop during which the owner may be destroyed, so the QPointer
    // guards the post.
    QPointer<QWidget> receiver(owner);
    QAction* chosen = popup->exec(PopupOrigin(cursor, popup->sizeHint(), flags));
    const int id = CPNGMenu::CommandOf(chosen);
    // The id is returned whether or not it is also posted.
    if (id != 0 && receiver && !(flags & kTrackReturnCmd))
        QCoreApplication::postEvent(receiver, new CommandEvent(id));
    return id;
}

} // namespace zal::ui
