#pragma once

#include <QStringList>

class QWidget;

namespace kestrove::app {

// What the press of a view heard as its element is, among the element's actions.
enum class HeardPress {
    // The element's own action does what it does (the company switcher's chevron opens the menu
    // the switcher offers): it is not offered again.
    elementsOwn,
    // One of the element's actions, offered under the view's name (a step's "Read the hand-off").
    offered,
};

// The keyboard on `inner`, a view inside an element read as one, is heard as on the element:
// `inner` is no element of its own, and a screen reader would hear its name out of nowhere
// instead of the element's. The element is then told as taking Tab and having the focus.
void focusHeardAsElement(QWidget& inner, HeardPress press = HeardPress::elementsOwn);

// Tells that the name of the element `inner` is heard as has changed with what `inner` shows (a
// step's "Read the hand-off" turned "Hide the hand-off"): a screen reader on it hears it anew.
void elementHeardChanged(QWidget& inner);

// `names`, an element's actions, with taking the focus last where it is among them: a screen reader
// takes the first for what the element does, its press, and the commands it offers come before.
QStringList focusActionLast(QStringList names);

} // namespace kestrove::app
