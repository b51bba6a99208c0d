#pragma once

// A menu item heard by words of its own: Qt names an item of a menu by the text it shows, so the
// dots drawn between the parts of "Larkfield Software · Company admin" are read as "middle dot".
// An item given a spoken name keeps everything else a menu item tells: its role, whether it is
// enabled, checked or the one the keyboard is on, where it stands, its submenu, and its press.

#include <QString>

class QAction;

namespace kestrove::app {

// Names `item` `spoken` for assistive technologies, in place of the text it shows. Given before
// the item is first read (as its menu is built), or its reading is made again.
void speakMenuItemAs(QAction& item, const QString& spoken);

// The name `item` was given to be heard by; none when it is heard by its text.
QString spokenMenuItemName(const QAction& item);

// Tells `help`, the note `item` shows as its tooltip (why it is greyed out: "One column always
// stays in view."), as its description: Qt tells a menu item's tooltip to no one, so a screen
// reader hears the item greyed out and never why. Given as its menu is built, as a name is.
void describeMenuItem(QAction& item, const QString& help);

// The help `item` tells; none when it was given none.
QString menuItemHelp(const QAction& item);

} // namespace kestrove::app
