#pragma once

// A link is heard as a link: a screen reader says that it goes somewhere, not that it acts.

class QWidget;

namespace kestrove::app {

// A button, or a view that presses, drawn as a link that opens something (a page, a Task, an
// address in the browser): read as a link, whose press follows it. Qt reads any button as a push
// button, which a screen reader says acts where it stands.
void readAsLink(QWidget& link);

} // namespace kestrove::app
