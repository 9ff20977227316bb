#pragma once

// Choosing an item of a popup menu of menu 158 as a user does: the item made active, then Enter.
#include "zal/ui/png_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

namespace testsupport {

// Once a popup is open, `inspect` (when given) looks at it, then item `id` is chosen; with id 0
// the popup is closed without a choice.
inline void ChoosePopupItemLater(int id, std::function<void(QMenu*)> inspect = {})
{
    QTimer::singleShot(0, [id, inspect] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        if (inspect)
            inspect(popup);
        if (id == 0) {
            QTest::keyClick(popup, Qt::Key_Escape);
            return;
        }
        QAction* action = zal::ui::CPNGMenu::FindCommand(popup, id);
        QVERIFY(action);
        // An item of a submenu is chosen in its own popup, opened with the Right key.
        auto* owner = qobject_cast<QMenu*>(action->parent());
        if (owner && owner != popup) {
            popup->setActiveAction(owner->menuAction());
            QTest::keyClick(popup, Qt::Key_Right);
            QTRY_VERIFY(owner->isVisible());
            owner->setActiveAction(action);
            QTest::keyClick(owner, Qt::Key_Return);
            return;
        }
        popup->setActiveAction(action);
        QTest::keyClick(popup, Qt::Key_Return);
    });
}

} // namespace testsupport
