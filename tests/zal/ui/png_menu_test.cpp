// The PNG menu: item heights, text limits, the adjustments by popup position and the way a
// choice comes back.
#include "zal/res/menu_158.h"
#include "zal/ui/png_menu.h"
#include "zal/ui/private_messages.h"
#include "zal/ui/show_popup_menu.h"
#include "zal/ui/ui_environment.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QtTest>

using namespace zal;
using namespace zal::ui;

namespace {

// Records the command id of each CommandEvent it receives, in order.
class CommandSink : public QWidget
{
public:
    QList<int> commands;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == kCommandEventType)
            commands.append(static_cast<CommandEvent*>(e)->id());
        return QWidget::event(e);
    }
};

// A menu prepared as ShowPopupMenu prepares it.
struct Prepared
{
    // Loads the main menu resource, sets 24-pixel items and 16-pixel icons, then asks PreparePopup
    // for the popup at `position`; popup stays null if that position does not exist.
    CPNGMenu menu;
    QMenu* popup = nullptr;
    explicit Prepared(int position)
    {
        menu.LoadMenu(res::kMenuResourceMain);
        menu.SetItemHeight(24);
        menu.SetIconSize(16);
        popup = PreparePopup(menu, position);
    }
};

void CheckHeights(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        // Separators must be 6 pixels high and all other items 24, checked through every submenu.
        QCOMPARE(menu->actionGeometry(action).height(), action->isSeparator() ? 6 : 24);
        if (action->menu())
            CheckHeights(action->menu());
    }
}

// Chooses command `id` in the popup that is open once the event loop runs.
void ChooseLater(int id)
{
    // ShowPopupMenu blocks in the popup's own event loop, so a zero-delay timer is the way to act
    // once the popup is open; it highlights the command and presses Return to choose it.
    QTimer::singleShot(0, [id] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        // A CPNGMenu must count as current while its popup is shown.
        QVERIFY(CPNGMenu::Current());
        QAction* action = CPNGMenu::FindCommand(popup, id);
        QVERIFY(action);
        popup->setActiveAction(action);
        QTest::keyClick(popup, Qt::Key_Return);
    });
}

} // namespace

class PngMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Resets the whole environment before each test; the user name then appears in the trustee
        // item text.
        Environment() = UiEnvironment{};
        Environment().currentUserName = QStringLiteral("alice");
    }

    void itemHeights_data()
    {
        QTest::addColumn<int>("position");
        // Positions 0 to 5 exist in the main menu resource; 6 is used below as one that does not.
        for (int p = 0; p < 6; ++p)
            QTest::addRow("popup %d", p) << p;
    }
    void itemHeights()
    {
        QFETCH(int, position);
        Prepared m(position);
        QVERIFY(m.popup);
        CheckHeights(m.popup);
    }

    void unknownPositionGivesNoPopup()
    {
        Prepared m(6);
        QVERIFY(!m.popup);
        // An unknown position returns 0 from ShowPopupMenu as well.
        QCOMPARE(ShowPopupMenu(6, nullptr, kTrackReturnCmd), 0);
    }

    void itemTextsKeepShortcutLabels()
    {
        Prepared m(res::kPopupMainList);
        QAction* paste = CPNGMenu::FindCommand(m.popup, res::kCmdPasteSecurity);
        // The record keeps the full resource text: label, 13 spaces of padding, a tab and the
        // shortcut label.
        QCOMPARE(m.menu.RecordOf(paste)->text, QStringLiteral("Paste Security settings") +
                                                   QString(13, QLatin1Char(' ')) +
                                                   QStringLiteral("\tCtrl+V"));
        // The menu shows the label; the shortcut label is drawn from the record.
        QCOMPARE(paste->text(),
                 QStringLiteral("Paste Security settings") + QString(13, QLatin1Char(' ')));
    }

    // Bookmark names replace the placeholder item with commands from kCmdBookmarkFirst on; a
    // 300-character name is cut to kMaxItemText, which the next checks show is 259.
    void bookmarkItemsReplaceThePlaceholder()
    {
        const QString longName(300, QLatin1Char('x'));
        Environment().bookmarkNames = {QStringLiteral("Projects & more"), longName};
        Prepared m(res::kPopupMain);
        QVERIFY(!CPNGMenu::FindCommand(m.popup, res::kCmdBookmarkPlaceholder));

        QAction* first = CPNGMenu::FindCommand(m.popup, res::kCmdBookmarkFirst);
        QAction* second = CPNGMenu::FindCommand(m.popup, res::kCmdBookmarkFirst + 1);
        QVERIFY(first && second);
        QCOMPARE(m.menu.RecordOf(first)->text, QStringLiteral("Projects & more"));
        QVERIFY(!m.menu.RecordOf(first)->icon.isNull()); // PNG 180
        QCOMPARE(m.menu.RecordOf(second)->text.size(), CPNGMenu::kMaxItemText);
        QCOMPARE(m.menu.RecordOf(second)->text, longName.left(259));
    }

    void withoutBookmarksThePlaceholderStays()
    {
        Prepared m(res::kPopupMain);
        QAction* placeholder = CPNGMenu::FindCommand(m.popup, res::kCmdBookmarkPlaceholder);
        QVERIFY(placeholder);
        QCOMPARE(m.menu.RecordOf(placeholder)->text, QStringLiteral("..."));
        QVERIFY(m.menu.RecordOf(placeholder)->icon.isNull());
    }

    // SetItemText cuts a 400-character text to 259 in both the record and the menu action.
    void setItemTextCutsLongTexts()
    {
        Prepared m(res::kPopupRestore);
        QAction* item = CPNGMenu::ItemAt(m.popup, 0);
        QVERIFY(m.menu.SetItemText(item, QString(400, QLatin1Char('y'))));
        QCOMPARE(m.menu.RecordOf(item)->text.size(), 259);
        QCOMPARE(item->text().size(), 259);
    }

    // Item 2 of the main list popup is a submenu and carries an icon, while item 0 has none.
    void clearAclSubmenuHasItsIcon()
    {
        Prepared m(res::kPopupMainList);
        QAction* clear = CPNGMenu::ItemAt(m.popup, 2);
        QVERIFY(clear->menu());
        QVERIFY(!m.menu.RecordOf(clear)->icon.isNull());
        QVERIFY(m.menu.RecordOf(CPNGMenu::ItemAt(m.popup, 0))->icon.isNull());
    }

    // The rows for version 6.1 expect the TrustedInstaller item and the rows for 5.1 do not; each
    // menu is tested directly and as the submenu of the advanced popup.
    void trusteeMenus_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<float>("osVersion");
        QTest::addColumn<bool>("trustedInstaller");
        QTest::newRow("AddACE") << int(res::kPopupTrustee) << 6.1f << true;
        QTest::newRow("AdvPop submenu") << int(res::kPopupAdvanced) << 6.1f << true;
        QTest::newRow("AddACE before 6.0") << int(res::kPopupTrustee) << 5.1f << false;
        QTest::newRow("AdvPop submenu before 6.0") << int(res::kPopupAdvanced) << 5.1f << false;
    }
    void trusteeMenus()
    {
        QFETCH(int, position);
        QFETCH(float, osVersion);
        QFETCH(bool, trustedInstaller);
        Environment().osVersion = osVersion;
        Prepared m(position);
        QMenu* trustees =
            position == res::kPopupTrustee ? m.popup : CPNGMenu::ItemAt(m.popup, 2)->menu();
        QVERIFY(trustees);
        QAction* first = CPNGMenu::ItemAt(trustees, 0);
        QCOMPARE(CPNGMenu::CommandOf(first), int(res::kCmdTrusteeCurrentUser));
        QCOMPARE(m.menu.RecordOf(first)->text, QStringLiteral("Current User - alice"));
        QCOMPARE(first->text(), QStringLiteral("Current User - alice"));
        QAction* advanced = CPNGMenu::FindCommand(trustees, res::kCmdTrusteeAdvanced);
        QVERIFY(!m.menu.RecordOf(advanced)->icon.isNull()); // PNG 159
        QCOMPARE(CPNGMenu::FindCommand(trustees, res::kCmdTrusteeTrustedInstaller) != nullptr,
                 trustedInstaller);
        // The TrustedInstaller item is the only difference between 8 and 7 entries.
        QCOMPARE(trustees->actions().size(), trustedInstaller ? 8 : 7);
    }

    void radioCheckMarksOneScope()
    {
        Prepared m(res::kPopupApplyTo);
        // Only command 32781 in the range must end up checked, and its record is marked as a radio
        // item.
        m.menu.CheckRadioItem(m.popup, res::kCmdApplyToFirst, res::kCmdApplyToLast, 32781);
        for (int id = res::kCmdApplyToFirst; id <= res::kCmdApplyToLast; ++id) {
            QAction* item = CPNGMenu::FindCommand(m.popup, id);
            QCOMPARE(item->isChecked(), id == 32781);
        }
        QVERIFY(m.menu.RecordOf(CPNGMenu::FindCommand(m.popup, 32781))->radio);
    }

    // At (500, 400) with a 200 x 300 menu: left alignment keeps the point, right alignment moves x
    // left by the width to 300, and bottom alignment moves y up by the height to 100.
    void popupOrigin_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("top-left") << unsigned(kTrackLeftAlign) << QPoint(500, 400);
        QTest::newRow("right-aligned") << unsigned(kTrackRightAlign) << QPoint(300, 400);
        QTest::newRow("bottom-aligned") << unsigned(kTrackBottomAlign) << QPoint(500, 100);
    }
    void popupOrigin()
    {
        QFETCH(unsigned, flags);
        QFETCH(QPoint, origin);
        QCOMPARE(PopupOrigin(QPoint(500, 400), QSize(200, 300), flags), origin);
    }

    void choiceIsReturnedAndPostedToTheOwner()
    {
        CommandSink owner;
        ChooseLater(res::kCmdTrusteeEveryone);
        QCOMPARE(ShowPopupMenu(res::kPopupTrustee, &owner, kTrackRightAlign),
                 int(res::kCmdTrusteeEveryone));
        // Once ShowPopupMenu returns, no menu is current any more.
        QVERIFY(!CPNGMenu::Current());
        // The command reaches the owner only after the event loop runs, so it is posted, not sent.
        QCoreApplication::processEvents();
        QCOMPARE(owner.commands, QList<int>{res::kCmdTrusteeEveryone});
    }

    void returnCmdPostsNothing()
    {
        CommandSink owner;
        // With kTrackReturnCmd the choice is only returned; nothing is posted to the owner.
        ChooseLater(res::kCmdRestoreAdvanced);
        QCOMPARE(ShowPopupMenu(res::kPopupRestore, &owner, kTrackReturnCmd),
                 int(res::kCmdRestoreAdvanced));
        QCoreApplication::processEvents();
        QVERIFY(owner.commands.isEmpty());
    }

    void mainWindowMayGoFirst()
    {
        // The window owns the menu's popups as children, so deleting it destroys them first.
        auto* window = new QWidget;
        CPNGMenu menu(window);
        QVERIFY(menu.LoadMenu(res::kMenuResourceMain));
        menu.MakeOwnerDraw(menu.GetSubMenu(res::kPopupMain));
        delete window; // takes its child popups along
        // GetSubMenu must report the popup as gone after its parent was deleted.
        QVERIFY(!menu.GetSubMenu(res::kPopupMain));
    } // the menu's destructor must not delete them again

    void initCallbackRunsBeforeShowing()
    {
        bool called = false;
        // Closes the popup as soon as it is open, so ShowPopupMenu returns without a choice.
        QTimer::singleShot(0, [] {
            if (auto* popup = QApplication::activePopupWidget())
                popup->close();
        });
        const int id =
            ShowPopupMenu(res::kPopupMainList, nullptr, 0, [&](CPNGMenu& menu, QMenu* popup) {
                called = true;
                QCOMPARE(CPNGMenu::Current(), &menu);
                QVERIFY(menu.RemoveCommand(popup, res::kCmdOpen));
            });
        QVERIFY(called);
        QCOMPARE(id, 0); // closed without a choice
    }
};

QTEST_MAIN(PngMenuTest)
#include "png_menu_test.moc"
