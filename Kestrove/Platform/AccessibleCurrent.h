#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace kestrove::app {

// A row of `list`, a list that keeps the focus itself while the arrows move its selection: read as
// the item the keyboard is on while `selected` says so and `list` has the focus, as Qt reads an
// item view's current item. A CurrentRowTeller tells each change of it.
void readAsCurrentWhileSelected(QWidget& row, QWidget& list, std::function<bool()> selected);

// Tells assistive technologies where the keyboard went in such a list whenever its selection
// changes, whatever changed it: the arrows, a click that leaves the focus on the list, or the
// selected row leaving and another taking its place. Each change is told once, while the list has
// the focus; with no row selected the list itself is told, so that a screen reader is not left on
// a row that went. The list calls it after every change of its selection or of its rows; a new
// view showing the selected row is told as well, once.
// As the focus comes into the list (Tab, a click, the screen opening onto it), the row selected is
// told once after the list, as Qt's item views tell their current item: else a screen reader hears
// the list and not where in it the keyboard is.
class CurrentRowTeller {
public:
    CurrentRowTeller() = default;
    CurrentRowTeller(const CurrentRowTeller&) = delete;
    CurrentRowTeller& operator=(const CurrentRowTeller&) = delete;
    ~CurrentRowTeller();

    // `key` names the selected row, none for no row; `row` is the view showing it, null while it
    // is not built (told once it is).
    void selectionIs(QWidget& list, const std::optional<std::string>& key, QWidget* row);

private:
    void watch(QWidget& list);
    void focusCameIn();

    bool told_ = false;
    std::optional<std::string> key_;
    QPointer<QWidget> row_;
    QPointer<QWidget> list_;
    QPointer<QObject> watcher_;
    // A focus that came in and is not yet followed by the row it is on.
    bool owed_ = false;
};

} // namespace kestrove::app
