#pragma once

#include <functional>

class QWidget;

namespace kestrove::app {

// A row of `list`, a list that keeps the focus itself while the arrows move its selection: read as
// the item the keyboard is on while `selected` says so and `list` has the focus, as Qt reads an
// item view's current item. Tell each row the arrows reach with AccessibleActions::currentChanged.
void readAsCurrentWhileSelected(QWidget& row, QWidget& list, std::function<bool()> selected);

} // namespace kestrove::app
