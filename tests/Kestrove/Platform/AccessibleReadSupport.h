#pragma once

// What an assistive technology is told of a view, read through Qt's accessibility interface as a
// screen reader would read it, for tables of expected readings.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QString>
#include <QWidget>

#include <ostream>
#include <vector>

namespace kestrove::test {

struct AccessibleRead {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString value;
    QString description;
    bool hidden = false;
    // Children the reader walks into.
    int children = 0;
    bool presses = false;
};

inline AccessibleRead accessibleRead(QWidget& view)
{
    AccessibleRead read;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    if (!face) return read;
    read.role = face->role();
    read.name = face->text(QAccessible::Name);
    read.value = face->text(QAccessible::Value);
    read.description = face->text(QAccessible::Description);
    read.hidden = face->state().invisible;
    read.children = face->childCount();
    if (auto* actions = face->actionInterface())
        read.presses = actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    return read;
}

// Runs the view's press as a screen reader would.
inline void accessiblePress(QWidget& view)
{
    if (auto* face = QAccessible::queryAccessibleInterface(&view))
        if (auto* actions = face->actionInterface()) actions->doAction(QAccessibleActionInterface::pressAction());
}

// True when `view`, or a view it stands in below `root`, is not read.
inline bool unheardIn(QWidget& view, QWidget& root)
{
    for (QWidget* at = &view; at && at != &root; at = at->parentWidget())
        if (accessibleRead(*at).hidden) return true;
    return false;
}

// The views of type T under `root`, told apart by their C++ type: many views carry no meta-object
// of their own, so findChildren<T*> would match every widget.
template <class T>
std::vector<T*> viewsOfType(QWidget& root)
{
    std::vector<T*> found;
    for (auto* view : root.findChildren<QWidget*>())
        if (auto* typed = dynamic_cast<T*>(view)) found.push_back(typed);
    return found;
}

inline std::ostream& operator<<(std::ostream& out, const AccessibleRead& read)
{
    return out << "role " << read.role << ", name \"" << read.name.toStdString() << "\", value \""
               << read.value.toStdString() << "\", " << (read.hidden ? "hidden" : "shown") << ", " << read.children
               << " children" << (read.presses ? ", presses" : "");
}

} // namespace kestrove::test
