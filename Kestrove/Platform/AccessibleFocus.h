#pragma once

class QWidget;

namespace kestrove::app {

// The keyboard on `inner`, a view inside an element read as one that stands for the element's own
// action (the company switcher's chevron, which opens the menu the switcher offers), is heard as
// on the element: `inner` is no element of its own, and a screen reader would hear its name out of
// nowhere instead of the element's. The element is then told as taking Tab and having the focus,
// and does not offer `inner` again among its actions.
void focusHeardAsElement(QWidget& inner);

} // namespace kestrove::app
