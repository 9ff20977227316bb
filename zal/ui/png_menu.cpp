/*
 * Builds popup QMenus from a menu resource and takes over the measuring and drawing of their
 * items. LoadMenu creates one top-level QMenu per resource popup and fills it recursively with
 * commands, separators and submenus, storing each command's id in QAction::data(). MakeOwnerDraw
 * must then be called on a menu to attach the shared PngMenuStyle and give each action a
 * MenuItemRecord keyed by its QAction pointer. Icon, text and radio changes are kept in those
 * records. A file-wide pointer holds the menu marked as current, and it is cleared when that menu
 * is destroyed.
 */
#include "zal/ui/png_menu.h"

#include "zal/ui/png_image.h"
#include "zal/ui/png_menu_style.h"
#include "zal/ui/ui_environment.h"

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>

Q_LOGGING_CATEGORY(lcMenu, "zal.ui.menu", QtInfoMsg)

namespace zal::ui {
namespace {

// Read and written only through Current and SetCurrent; the destructor resets it so it is not left
// pointing at a destroyed menu.
CPNGMenu* g_current = nullptr;

// The label a QAction shows: the text before the tab, with "&" kept literal.
QString ActionLabel(const QString& text)
{
    // Keeps the text up to the first tab: "Open\tCtrl+O" becomes "Open", and text without a tab is
    // kept whole.
    QString label = text.section(QLatin1Char('\t'), 0, 0);
    // QMenu treats a single "&" as a mnemonic marker, so it is doubled to show it as a character:
    // "Save & Exit" becomes "Save && Exit".
    label.replace(QLatin1Char('&'), QLatin1String("&&"));
    return label;
}

} // namespace

CPNGMenu::CPNGMenu(QWidget* mainWindow)
    : mainWindow_(mainWindow), themed_(ThemedMenus()), style_(new PngMenuStyle(this))
{}

CPNGMenu::~CPNGMenu()
{
    DestroyMenu();
    if (g_current == this)
        g_current = nullptr;
}

bool CPNGMenu::LoadMenu(int resourceId)
{
    // Earlier popups and records are dropped first, so a failed load leaves the menu with no
    // popups.
    DestroyMenu();
    const std::vector<res::MenuItemData>* data = res::LoadMenuResource(resourceId);
    if (!data) {
        qCWarning(lcMenu) << "no menu resource" << resourceId;
        return false;
    }
    for (const res::MenuItemData& popup : *data) {
        // Parented to the main window when one is given; popups_ holds QPointers, so a popup the
        // parent has already deleted reads as null.
        auto* menu = new QMenu(popup.text, mainWindow_);
        AddItems(menu, popup.items);
        popups_.emplace_back(menu);
    }
    return true;
}

void CPNGMenu::AddItems(QMenu* menu, const std::vector<res::MenuItemData>& items)
{
    for (const res::MenuItemData& item : items) {
        switch (item.kind) {
        case res::MenuItemData::Kind::Separator:
            menu->addSeparator();
            break;
        case res::MenuItemData::Kind::Popup:
            // addMenu returns a new submenu that is a child of `menu`; its own action carries no
            // data, so CommandOf gives 0 for it.
            AddItems(menu->addMenu(item.text), item.items);
            break;
        case res::MenuItemData::Kind::Command: {
            // Before MakeOwnerDraw the menu shows the resource text as Qt would.
            QAction* action = menu->addAction(item.text);
            // FindCommand and CommandOf later read this id back.
            action->setData(item.id);
            if (item.isDefault)
                menu->setDefaultAction(action);
            break;
        }
        }
    }
}

QMenu* CPNGMenu::GetSubMenu(int position) const
{
    // Positions out of range, negatives included, give null, as does a popup its parent has
    // already deleted.
    if (position < 0 || position >= PopupCount())
        return nullptr;
    return popups_[size_t(position)].data();
}

void CPNGMenu::DestroyMenu()
{
    // Records go first because their keys are raw QAction pointers, and deleting the popups below
    // frees those actions.
    records_.clear();
    for (const QPointer<QMenu>& popup : popups_)
        delete popup.data(); // submenus are children of their popup and go with it
    popups_.clear();
}

bool CPNGMenu::Owns(const QMenu* menu) const
{
    // Walks up the parent chain, so submenus made by addMenu count as owned through their
    // top-level popup.
    for (const QObject* o = menu; o; o = o->parent()) {
        for (const auto& popup : popups_) {
            if (popup.data() == o)
                return true;
        }
    }
    return false;
}

void CPNGMenu::MakeOwnerDraw(QMenu* menu)
{
    if (!menu)
        return;
    if (mainWindow_)
        menu->setFont(mainWindow_->font());
    // Every menu passed here shares one style object, which handles only the menus Owns accepts.
    menu->setStyle(style_.get());
    for (QAction* action : menu->actions()) {
        if (records_.contains(action)) { // already owner-drawn: its label no longer holds the text
            if (QMenu* sub = action->menu())
                MakeOwnerDraw(sub);
            continue;
        }
        MenuItemRecord& record = records_[action];
        // The record keeps the full text, shortcut part included, cut to kMaxItemText characters;
        // separators get empty text.
        record.text = action->isSeparator() ? QString() : action->text().left(kMaxItemText);
        if (!action->isSeparator())
            action->setText(ActionLabel(record.text));
        if (QMenu* sub = action->menu())
            MakeOwnerDraw(sub);
    }
}

MenuItemRecord* CPNGMenu::RecordOf(const QAction* action)
{
    auto it = records_.find(action);
    // The pointer goes into the hash and stays valid only until records_ next gains or loses an
    // entry.
    return it == records_.end() ? nullptr : &it.value();
}

const MenuItemRecord* CPNGMenu::RecordOf(const QAction* action) const
{
    auto it = records_.constFind(action);
    return it == records_.constEnd() ? nullptr : &it.value();
}

bool CPNGMenu::SetItemIcon(QAction* action, int pngId)
{
    MenuItemRecord* record = RecordOf(action);
    if (!record)
        return false;
    // A missing PNG stores a null image, which DrawItem treats as no icon; the call still returns
    // true.
    record->icon = LoadPngImage(pngId);
    return true;
}

bool CPNGMenu::SetItemText(QAction* action, const QString& text)
{
    if (!action)
        return false;
    // An action without a record still gets its label updated; only a record keeps the shortcut
    // part of the text.
    const QString cut = text.left(kMaxItemText);
    action->setText(ActionLabel(cut));
    if (MenuItemRecord* record = RecordOf(action))
        record->text = cut;
    return true;
}

void CPNGMenu::CheckItem(QAction* action, bool checked, bool radio, CPNGMenu* owner)
{
    if (!action)
        return;
    // Checking makes the action checkable; unchecking leaves its checkable state as it was.
    action->setCheckable(checked || action->isCheckable());
    action->setChecked(checked);
    if (owner) {
        // Without an owner the radio flag is not touched, since only the record holds it.
        if (MenuItemRecord* record = owner->RecordOf(action))
            record->radio = radio;
    }
}

void CPNGMenu::CheckRadioItem(QMenu* menu, int first, int last, int id)
{
    // Each id is looked up on its own, and ids that are not found give null, which CheckItem
    // ignores. For first 10, last 12, id 11: item 11 is checked with a bullet, and 10 and 12 are
    // unchecked.
    for (int cmd = first; cmd <= last; ++cmd)
        CheckItem(FindCommand(menu, cmd), cmd == id, true, this);
}

QAction* CPNGMenu::FindCommand(QMenu* menu, int id)
{
    // Separators and submenus carry 0, so id 0 is never searched.
    if (!menu || id == 0)
        return nullptr;
    for (QAction* action : menu->actions()) {
        // Submenu actions are searched into but never matched themselves; the first match in
        // depth-first order wins.
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindCommand(sub, id))
                return found;
        } else if (CommandOf(action) == id) {
            return action;
        }
    }
    return nullptr;
}

QAction* CPNGMenu::ItemAt(QMenu* menu, int position)
{
    if (!menu)
        return nullptr;
    const QList<QAction*> actions = menu->actions();
    return position >= 0 && position < actions.size() ? actions[position] : nullptr;
}

int CPNGMenu::CommandOf(const QAction* action)
{
    // Data that does not convert to int gives 0.
    return action ? action->data().toInt() : 0;
}

bool CPNGMenu::RemoveCommand(QMenu* menu, int id)
{
    QAction* action = FindCommand(menu, id);
    if (!action)
        return false;
    // The record goes first because its key is this action's pointer.
    records_.remove(action);
    delete action; // leaves every menu that shows it
    return true;
}

CPNGMenu* CPNGMenu::Current()
{
    return g_current;
}

void CPNGMenu::SetCurrent(CPNGMenu* menu)
{
    g_current = menu;
}

} // namespace zal::ui
