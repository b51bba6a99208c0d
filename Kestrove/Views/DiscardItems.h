#pragma once

class QLayout;

namespace kestrove::app {

// Empties `layout` for a rebuild: each widget in it is hidden at once and deleted later (it may be
// the one handling the event that asked for the rebuild), each item deleted, nested layouts emptied
// the same way.
void discardItems(QLayout& layout);

} // namespace kestrove::app
