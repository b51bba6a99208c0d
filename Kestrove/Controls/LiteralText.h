#pragma once

// Names, titles, messages and file names from the server, a client, a file or the user are shown
// as the characters they are, never read as markup.

#include <QString>

class QAbstractButton;
class QAction;
class QCoreApplication;
class QMenu;

namespace kestrove::app {

// The form of a tooltip that Qt shows with exactly these characters, line breaks and blanks
// included: Qt reads a tooltip that merely looks like markup as rich text (and would load what an
// <img> names). Empty stays empty, so no tooltip shows.
QString literalToolTip(const QString& text);

// Every widget's own tooltip is shown through literalToolTip. Installed once on the application;
// a widget without a tooltip of its own (one that shows tips of its parts) is left to itself.
void showToolTipsLiterally(QCoreApplication& application);

// The form of a text from outside for a menu item, a menu's title or a button its style draws:
// Qt reads an '&' there as marking the next character as the item's key (and hides it), so a
// label "R&D" would show as "RD" and answer to D. Doubled, each shows as itself and marks nothing.
QString literalMenuText(const QString& text);
// An item of `menu` showing `text` so, and heard as written, the dots drawn between its parts
// ("A · Board and capture") heard as a run of the parts rather than as "middle dot".
QAction* addLiteralMenuItem(QMenu& menu, const QString& text);
// A submenu of `menu` titled `title` so.
QMenu* addLiteralSubmenu(QMenu& menu, const QString& title);

// Sets a text from outside on a button that paints its own text: the text stays as written, no
// '&' in it becomes the button's keyboard shortcut, and screen readers are told it as written.
void setLiteralText(QAbstractButton& button, const QString& text);
// Sets a text of the app's own whose '&' marks the button's key, as Qt reads it.
void setMarkedText(QAbstractButton& button, const QString& text);
// A text whose '&'s mark keys as it shows: each mark gone, "&&" as one '&'.
QString withoutKeyMarks(const QString& text);

} // namespace kestrove::app
