#pragma once

// Names, titles, messages and file names from the server, a client, a file or the user are shown
// as the characters they are, never read as markup.

#include <QString>

class QCoreApplication;

namespace kestrove::app {

// The form of a tooltip that Qt shows with exactly these characters, line breaks and blanks
// included: Qt reads a tooltip that merely looks like markup as rich text (and would load what an
// <img> names). Empty stays empty, so no tooltip shows.
QString literalToolTip(const QString& text);

// Every widget's own tooltip is shown through literalToolTip. Installed once on the application;
// a widget without a tooltip of its own (one that shows tips of its parts) is left to itself.
void showToolTipsLiterally(QCoreApplication& application);

} // namespace kestrove::app
