#pragma once

// Views that rebuild their whole content on a change swap one body widget for another.

class QWidget;

namespace kestrove::app {

// Drops `body` (hidden at once, deleted on the next turn of the event loop, as it may be the
// sender of the change) and returns an empty new body, parented to `owner` and not yet laid out.
QWidget* dropBody(QWidget& owner, QWidget* body);
// Puts the built `body` in place at the end of `owner`'s layout.
void placeBody(QWidget& owner, QWidget& body);

} // namespace kestrove::app
