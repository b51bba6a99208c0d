/*
 * Hangs a list of named actions on a widget and offers it to assistive technologies through Qt's
 * accessibility factory. The list holder is a child QObject of the widget, so it needs no
 * registry: attach creates or refills it, and of finds it among the children. The accessible
 * interface stores no actions itself; it looks the holder up on each call, and the holder asks its
 * source for the list each time.
 */
#include "Kestrove/Views/AccessibleActions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace kestrove::app {
namespace {

// A view with named actions: its standard actions, then its own.
class NamedActionsAccessible final : public QAccessibleWidget {
public:
    explicit NamedActionsAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::ListItem) {}

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (const auto* actions = AccessibleActions::of(*widget())) names += actions->names();
        return names;
    }

    void doAction(const QString& name) override
    {
        // A matching name ends here even if the view's list repeats a standard action's name; Qt's
        // own handling gets just the names the list does not have.
        if (const auto* actions = AccessibleActions::of(*widget()); actions && actions->run(name)) return;
        QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* namedActionsFactory(const QString&, QObject* object)
{
    // Null leaves the object to Qt's other factories, so views without attached actions keep their
    // usual interface.
    if (!object || !object->isWidgetType() || !AccessibleActions::of(*object)) return nullptr;
    return new NamedActionsAccessible(static_cast<QWidget*>(object));
}

} // namespace

AccessibleActions::AccessibleActions(QWidget& view, Source source) : QObject(&view), source_(std::move(source))
{
    // The factory is global to the process, so the static makes the first construction install it
    // and later ones skip it.
    static const bool installed = [] {
        QAccessible::installFactory(namedActionsFactory);
        return true;
    }();
    (void)installed;
}

AccessibleActions& AccessibleActions::attach(QWidget& view, Source source)
{
    // Refilling the holder keeps one per view and leaves references from earlier attach calls
    // valid.
    if (auto* existing = of(view)) {
        existing->source_ = std::move(source);
        return *existing;
    }
    // Parented to the view, which deletes it; the caller must not.
    auto* actions = new AccessibleActions(view, std::move(source));
    // An interface made for the view before it had actions would hide them: make it again.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view);
        made && !dynamic_cast<NamedActionsAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    return *actions;
}

AccessibleActions* AccessibleActions::of(const QObject& view)
{
    // Looks at direct children only. The class has no Q_OBJECT macro, so qobject_cast could not
    // find it.
    for (QObject* child : view.children())
        if (auto* actions = dynamic_cast<AccessibleActions*>(child)) return actions;
    return nullptr;
}

QStringList AccessibleActions::names() const
{
    QStringList names;
    for (const auto& action : actions()) names << action.name;
    return names;
}

bool AccessibleActions::run(const QString& name) const
{
    // The loop keeps its own copy of the list until it ends, so an action may change what the
    // source lists next. With duplicate names the first one wins.
    for (const auto& action : actions())
        if (action.name == name) {
            // An entry without a function still counts as found, which keeps doAction from passing
            // its name on to Qt.
            if (action.run) action.run();
            return true;
        }
    return false;
}

} // namespace kestrove::app
