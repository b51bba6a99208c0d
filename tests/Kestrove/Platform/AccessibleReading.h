#pragma once

// What assistive technologies are told of a view, read through Qt's accessibility interface as a
// screen reader would read it: as its parts (`accessibleRead`), or in one line (`accessibleReading`)
// so that a screen's table of views reads like what is heard: "hidden", "heading: Invite your
// client.", or "text: Code ABCD-2345, children not read" for one element that stands for the views
// inside it. A view that is not on screen reads as invisible whatever it is, so it says "not shown".

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Platform/TabOrder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kestrove::test {

struct AccessibleRead {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString value;
    QString description;
    // What the elements that label it say, which a screen reader says for what it is.
    QString label;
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
    QStringList labels;
    for (const auto& [label, relation] : face->relations(QAccessible::Label)) labels << label->text(QAccessible::Name);
    read.label = labels.join(QStringLiteral(" "));
    read.hidden = face->state().invisible;
    read.children = face->childCount();
    if (auto* actions = face->actionInterface())
        read.presses = actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    return read;
}

// The keys `view` tells for its press, which a screen reader says with it.
inline QStringList pressKeys(QWidget& view)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    QAccessibleActionInterface* actions = face ? face->actionInterface() : nullptr;
    return actions ? actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()) : QStringList{};
}

// Runs the view's press as a screen reader would.
inline void accessiblePress(QWidget& view)
{
    if (auto* face = QAccessible::queryAccessibleInterface(&view))
        if (auto* actions = face->actionInterface()) actions->doAction(QAccessibleActionInterface::pressAction());
}

// Runs the view's toggle as a screen reader would (Orca's "toggle" on a check box or switch).
inline void accessibleToggle(QWidget& view)
{
    if (auto* face = QAccessible::queryAccessibleInterface(&view))
        if (auto* actions = face->actionInterface()) actions->doAction(QAccessibleActionInterface::toggleAction());
}

// Expects `view` heard as a button that opens a menu (or, as `role`, a picker whose choices it
// shows), whose "Show menu" (a screen reader's press of it) shows the menu `shownMenu` gives.
inline void expectHeardAsMenuButton(QWidget& view, const std::function<QWidget*()>& shownMenu,
                                    QAccessible::Role role = QAccessible::ButtonMenu)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(face, nullptr);
    const QString name = face->text(QAccessible::Name);
    EXPECT_EQ(face->role(), role) << name.toStdString();
    EXPECT_TRUE(face->state().hasPopup) << name.toStdString();
    QAccessibleActionInterface* actions = face->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QStringList names = actions->actionNames();
    EXPECT_TRUE(names.contains(QAccessibleActionInterface::showMenuAction())) << names.join(',').toStdString();
    EXPECT_FALSE(names.contains(QAccessibleActionInterface::pressAction())) << names.join(',').toStdString();
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QWidget* menu = shownMenu();
    EXPECT_TRUE(menu && menu->isVisible()) << name.toStdString() << ": its menu did not open";
    if (menu) menu->close();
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
    return out << "role " << read.role << ", name \"" << read.name.toStdString() << "\", label \""
               << read.label.toStdString() << "\", value \"" << read.value.toStdString() << "\", " << (read.hidden ? "hidden" : "shown") << ", " << read.children
               << " children" << (read.presses ? ", presses" : "");
}


// What a screen reader reading `root` through says, in order: the name of every element it reaches
// that has one, not stepping into what is not read.
inline void heardInOrder(QAccessibleInterface* face, QStringList& heard)
{
    if (!face || !face->isValid() || face->state().invisible) return;
    if (const QString name = face->text(QAccessible::Name).simplified(); !name.isEmpty()) heard << name;
    for (int index = 0; index < face->childCount(); ++index) heardInOrder(face->child(index), heard);
}
inline QStringList heardInOrder(QWidget& root)
{
    QStringList heard;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&root);
    if (!face) return heard;
    for (int index = 0; index < face->childCount(); ++index) heardInOrder(face->child(index), heard);
    return heard;
}

// The views inside `root` that Tab stops at, in the order the next press of Tab takes them.
inline std::vector<QWidget*> tabStopsIn(QWidget& root)
{
    app::orderTabAsPressed(*root.window());
    std::vector<QWidget*> stops;
    for (QWidget* at = root.nextInFocusChain(); at && at != &root; at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(&root) && root.isAncestorOf(at)) stops.push_back(at);
    return stops;
}

inline std::string accessibleReading(QWidget& view)
{
    if (!QAccessible::queryAccessibleInterface(&view)) return "no interface";
    if (!view.isVisible()) return "not shown";
    const AccessibleRead read = accessibleRead(view);
    if (read.hidden) return "hidden";
    std::string role;
    switch (read.role) {
    case QAccessible::Heading: role = "heading"; break;
    case QAccessible::StaticText: role = "text"; break;
    case QAccessible::Button: role = "button"; break;
    case QAccessible::ButtonMenu: role = "menu button"; break;
    case QAccessible::Link: role = "link"; break;
    case QAccessible::CheckBox: role = "check box"; break;
    case QAccessible::RadioButton: role = "radio button"; break;
    case QAccessible::EditableText: role = "field"; break;
    case QAccessible::Client: role = "group"; break;
    case QAccessible::Grouping: role = "group"; break;
    default: role = "role " + std::to_string(static_cast<int>(read.role)); break;
    }
    std::string reading = role + ": " + read.name.toStdString();
    // The focus mark laid over a view is none of what it holds.
    const QList<QWidget*> inside = view.findChildren<QWidget*>();
    const bool holdsViews = std::any_of(inside.begin(), inside.end(), [](const QWidget* child) {
        return dynamic_cast<const app::FocusMarkOver*>(child) == nullptr;
    });
    if (read.children == 0 && holdsViews) reading += ", children not read";
    return reading;
}

// Each view of a screen read as written beside it.
inline void expectReadings(const std::vector<std::pair<QWidget*, std::string>>& views)
{
    for (const auto& [view, heard] : views) {
        if (!view) {
            ADD_FAILURE() << "no view for " << heard;
            continue;
        }
        EXPECT_EQ(accessibleReading(*view), heard);
    }
}

} // namespace kestrove::test
