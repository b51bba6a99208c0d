#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kestrove::app {

// A row of `list`, a list that keeps the focus itself while the arrows move its selection: read as
// the item the keyboard is on while `selected` says so and `list` has the focus, as Qt reads an
// item view's current item. A CurrentRowTeller tells each change of it.
void readAsCurrentWhileSelected(QWidget& row, QWidget& list, std::function<bool()> selected);

// Tells assistive technologies where the keyboard went in such a list whenever its selection
// changes, whatever changed it: the arrows, a click that leaves the focus on the list, or the
// selected row leaving and another taking its place. Each change is told once, while the list has
// the focus; with no row selected the list itself is told, so that a screen reader is not left on
// a row that went. The list calls it after every change of its selection or of its rows.
class CurrentRowTeller {
public:
    // `key` names the selected row, none for no row; `row` is the view showing it, null while it
    // is not built (told once it is).
    void selectionIs(QWidget& list, const std::optional<std::string>& key, QWidget* row);

private:
    bool told_ = false;
    std::optional<std::string> key_;
};

} // namespace kestrove::app
