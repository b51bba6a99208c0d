#pragma once

#include <initializer_list>
#include <vector>

class QLayout;
class QWidget;

namespace kestrove::app {

// Empties `layout` for a rebuild: each widget in it is hidden at once and deleted later (it may be
// the one handling the event that asked for the rebuild), each item deleted, nested layouts emptied
// the same way. The widgets `kept` are only taken out, wherever they stand, for the rebuild to place
// again: a control under the keyboard or the pointer survives it.
void discardItems(QLayout& layout, std::initializer_list<const QWidget*> kept = {});
void discardItems(QLayout& layout, const std::vector<const QWidget*>& kept);

} // namespace kestrove::app
