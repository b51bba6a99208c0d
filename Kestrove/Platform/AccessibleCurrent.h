#pragma once

#include <QAccessible>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace kestrove::app {

// A row of `list`, a list that keeps the focus itself while the arrows move its selection: read as
// the item the keyboard is on while `selected` says so and `list` has the focus, as Qt reads an
// item view's current item. A CurrentRowTeller tells each change of it.
void readAsCurrentWhileSelected(QWidget& row, QWidget& list, std::function<bool()> selected);

// An item `list` draws itself, with no view of its own (a day of a calendar's grid), in a list that
// keeps the focus while its arrows move the item it is on. Only that item, `current`, takes the
// focus, told focused while the list has it, and asked to take it gives the list the focus, the
// item staying where it is; the others tell none, as the arrows reach them and their press acts.
// A screen reader asks to focus an element through its focus action alone: an item told focusable
// without it would be one that never takes the focus.
struct ItemFocus {
    QPointer<QWidget> list;
    bool current = false;

    void tell(QAccessible::State& state) const;
    // `names` with taking the focus, last, while the item is current.
    QStringList actions(QStringList names) const;
    // Runs `action` when it is taking the focus; false otherwise.
    bool run(const QString& action) const;
};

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
