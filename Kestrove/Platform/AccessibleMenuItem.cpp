#include "Kestrove/Platform/AccessibleMenuItem.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace kestrove::app {

namespace {

constexpr const char* spokenMenuItemProperty = "kestroveSpokenMenuItem";
constexpr const char* menuItemHelpProperty = "kestroveMenuItemHelp";

// Whether `item` is read through the reading below: it was given a name or a help of its own.
bool menuItemReadOwnWay(const QAction& item)
{
    return !spokenMenuItemName(item).isEmpty() || !menuItemHelp(item).isEmpty();
}

// The name Qt gives an item by its text: the first lone '&', the mark of its key, goes, and a
// doubled one reads as one.
QString menuItemNameByText(const QString& text)
{
    QString read = text;
    for (qsizetype i = 0; i + 1 < read.size(); ++i) {
        if (read.at(i) != QLatin1Char('&')) continue;
        if (read.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        read.remove(i, 1);
        break;
    }
    return read.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The menu or menu bar `item` stands in: the one shown, else the first it was put in.
QWidget* spokenMenuItemOwner(const QAction& item)
{
    QWidget* first = nullptr;
    for (QObject* object : item.associatedObjects()) {
        auto* holder = qobject_cast<QWidget*>(object);
        if (!qobject_cast<QMenu*>(holder) && !qobject_cast<QMenuBar*>(holder)) continue;
        if (holder->isVisible()) return holder;
        if (!first) first = holder;
    }
    return first;
}

// A menu item read as Qt reads one, under the name it was given, telling the help it was given.
class SpokenMenuItemAccessible final : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit SpokenMenuItemAccessible(QAction* item) : QAccessibleObject(item) {}

    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(kind);
    }

    QAccessibleInterface* parent() const override
    {
        QWidget* owner = spokenMenuItemOwner(item());
        return owner ? QAccessible::queryAccessibleInterface(owner) : nullptr;
    }
    int childCount() const override { return item().menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        QMenu* submenu = item().menu();
        return index == 0 && submenu ? QAccessible::queryAccessibleInterface(submenu) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QMenu* submenu = item().menu();
        return child && submenu && child->object() == submenu ? 0 : -1;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            const QString spoken = spokenMenuItemName(item());
            return spoken.isEmpty() ? menuItemNameByText(item().text()) : spoken;
        }
        if (kind == QAccessible::Description) return menuItemHelp(item());
        if (kind == QAccessible::Accelerator) {
            const QKeySequence key = item().shortcut().isEmpty() ? QKeySequence::mnemonic(item().text()) : item().shortcut();
            return key.toString(QKeySequence::NativeText);
        }
        return {};
    }

    QAccessible::Role role() const override
    {
        return item().isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QWidget* owner = spokenMenuItemOwner(item());
        state.invisible = !owner || !owner->isVisible() || !item().isVisible();
        state.focused = owner && activeItemOf(*owner) == &item();
        state.hotTracked = owner && owner->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, owner);
        state.disabled = item().isSeparator() || !item().isEnabled();
        state.checkable = item().isCheckable();
        state.checked = item().isChecked();
        return state;
    }

    QRect rect() const override
    {
        QWidget* owner = spokenMenuItemOwner(item());
        QRect at;
        if (auto* menu = qobject_cast<QMenu*>(owner))
            at = menu->actionGeometry(&item());
        else if (auto* bar = qobject_cast<QMenuBar*>(owner))
            at = bar->actionGeometry(&item());
        if (at.isNull()) return {};
        return {owner->mapToGlobal(at.topLeft()), at.size()};
    }

    QWindow* window() const override
    {
        QWidget* owner = spokenMenuItemOwner(item());
        return owner ? owner->window()->windowHandle() : nullptr;
    }

    // Pressed, or its submenu shown, as the item the keyboard is on opens it; offered while
    // disabled too, as Qt offers it, and doing nothing then.
    QStringList actionNames() const override
    {
        if (item().isSeparator()) return {};
        return {item().menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!item().isEnabled() || !actionNames().contains(name)) return;
        if (name == pressAction()) {
            item().trigger();
            return;
        }
        QMenu* submenu = item().menu();
        if (submenu->isVisible()) {
            submenu->hide();
            return;
        }
        QWidget* owner = spokenMenuItemOwner(item());
        if (auto* menu = qobject_cast<QMenu*>(owner))
            menu->setActiveAction(&item());
        else if (auto* bar = qobject_cast<QMenuBar*>(owner))
            bar->setActiveAction(&item());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAction& item() const { return *static_cast<QAction*>(object()); }

    static const QAction* activeItemOf(const QWidget& owner)
    {
        if (const auto* menu = qobject_cast<const QMenu*>(&owner)) return menu->activeAction();
        if (const auto* bar = qobject_cast<const QMenuBar*>(&owner)) return bar->activeAction();
        return nullptr;
    }
};

QAccessibleInterface* spokenMenuItemFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QAction*>(object);
    if (!item || !menuItemReadOwnWay(*item)) return nullptr;
    return new SpokenMenuItemAccessible(item);
}

// Sets `property` of `item` to `words`, and has the item read anew where the way it is read
// changes: Qt keeps the first reading it made of an item.
void giveMenuItemWords(QAction& item, const char* property, const QString& words)
{
    static const bool installed = [] {
        QAccessible::installFactory(spokenMenuItemFactory);
        return true;
    }();
    (void)installed;
    item.setProperty(property, words);
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&item);
        made && (dynamic_cast<SpokenMenuItemAccessible*>(made) != nullptr) != menuItemReadOwnWay(item))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void speakMenuItemAs(QAction& item, const QString& spoken)
{
    giveMenuItemWords(item, spokenMenuItemProperty, spoken);
}

void describeMenuItem(QAction& item, const QString& help)
{
    giveMenuItemWords(item, menuItemHelpProperty, help);
}

QString menuItemHelp(const QAction& item)
{
    return item.property(menuItemHelpProperty).toString();
}

QString spokenMenuItemName(const QAction& item)
{
    return item.property(spokenMenuItemProperty).toString();
}

} // namespace kestrove::app
