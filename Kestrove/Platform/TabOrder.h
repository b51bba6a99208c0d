#pragma once

// Tab goes through a window's views in the order they are read (childViewsAsRead), along the
// layouts that line them up, where Qt takes them in the order they were made: a row made later
// would be reached after everything below it, a button made before the field beside it first.
// A window orders its focus chain as it shows, and again once the events at hand are handled after
// views came into it or left it; not as views move or change size, so a motion costs nothing.

class QWidget;

namespace kestrove::app {

// Keeps every window's Tab order from here on: called as soon as the application exists.
void keepTabInReadingOrder();

// Orders the focus chain of `window` (a window, or a view not yet in one) as its views are read.
void orderTabAsRead(QWidget& window);

// Orders the focus chain of `window` as a press of Tab does: now, when views came into it or left
// it since it was last ordered, or one was told to have changed its place.
void orderTabAsPressed(QWidget& window);

// `view` was put in another place among the views of its layout, or comes back into the Tab order,
// with no view made or taken away (a kept row moved): its window orders its Tab again once the
// events at hand are handled.
void tabOrderMayHaveChanged(QWidget& view);

} // namespace kestrove::app
