#pragma once

// A control that holds the keyboard and goes away (hidden, deleted, or a row that leaves its list)
// would leave the focus nowhere: the next Tab starts again from the top of the window and a screen
// reader hears nothing. The focus is handed on instead, to the place a user expects, else to what
// follows the control in the Tab order.

#include <Qt>

#include <cstddef>
#include <vector>

class QWidget;

namespace kestrove::app {

// Whether the focus-in being delivered brings the keyboard to its control. Qt also sends one, with
// Tab's reason, to a dialog's first control as the dialog shows, before its window is active and
// while the keyboard is still in the window beneath: no key brought it, and the control has it not.
bool focusInBringsTheKeyboard();
// Whether the focus-in being delivered is Qt moving the focus on, with Tab's reason, from a control
// that hid or was disabled while it held it: a hand-on no key made.
bool focusInMovesOn();
// Whether the keyboard brought the focus where it is (Tab, Shift-Tab, a shortcut, or the app moving
// on such a focus), not a click, nor a screen that came with the focus.
bool keyboardBroughtFocus();
// The reason the app gives the focus with when it moves it on: one the focus mark shows for only
// when the keyboard brought the focus it moves on.
Qt::FocusReason movedFocusReason();
// A screen that replaces another gives the keyboard as a window that opens does: unmarked.
void focusCameWithScreen();
// For a screen that replaces one that held the focus: the keyboard lands at `first`, else at the
// screen's first control, unmarked, since it came with the screen and not by Tab (Qt would throw
// it on as the old screen hides, to whatever follows it). Says whether a control took it.
bool focusComesWithScreen(QWidget& entering, QWidget* first = nullptr);
// For a page that replaces the focused one within its screen: the keyboard stays where the page
// put it as it showed (a queue the arrows act on at once), else lands at its first control,
// marked as the focus it takes over was, since the same hand goes on. Says whether the page has it.
bool focusMovesToPage(QWidget& entering);

// Whether Tab can give `widget` the focus now.
bool takesFocus(const QWidget& widget);
// The widgets of `view` that Tab reaches, itself first, in the order it reaches them.
std::vector<QWidget*> focusablesIn(QWidget& view);
// The first control of `view` Tab reaches, passing over a scrolling pane Tab also stops at (heard
// as a pane, nothing of what it holds); the pane only where it holds none; none without either.
QWidget* firstControlIn(QWidget& view);
// Whether Tab will give `widget`, made in `within` and maybe not shown yet (a layout shows what it
// was given after this turn), the focus once it shows: none of it up to `within` was hidden.
bool takesFocusOnceShown(const QWidget& widget, const QWidget& within);
// The first widget made in `within` that takes the focus once shown, as above; none without one.
QWidget* firstTakingFocusOnceShown(QWidget& within);
// The first control made in `within` that Tab will reach once it shows, in the order Tab takes
// them, passing over a scrolling pane as above; none without one.
QWidget* firstControlOnceShown(QWidget& within);
// Whether the focus of `view`'s window is on `view` or within it.
bool holdsFocus(const QWidget& view);

// Gives the focus to the first of `to` in which Tab reaches something (the `place`-th such control
// in it, or its last); else to `restingOn` itself, a view Tab does not stop at (a row read as one
// element), from which the next Tab goes on; else to what follows `going` in the Tab order.
void passFocusOn(QWidget& going, const std::vector<QWidget*>& to, std::size_t place = 0,
                 QWidget* restingOn = nullptr);

// For a view about to be hidden or deleted: when the focus is in it, passes it on as above, else
// lets go of it (below). Called before the view goes, since Qt would clear the focus or move it on
// by itself. Says whether it held the focus.
bool handOnFocus(QWidget& going, const std::vector<QWidget*>& to = {}, QWidget* restingOn = nullptr);

// For a view about to go whose heir is made only after it went: takes the focus from it now, so
// that Qt does not throw it on to whatever follows and a screen reader hears that first, nor tell
// the control it leaves as focused once more; says whether it held the focus, to be passed on
// (above) once the heir is there.
bool letGoOfFocus(QWidget& going);

// Takes `going` (the parts a view swaps for others, none of them null) out of their layouts and
// deletes them, the keyboard on one of them handed on to what follows the last in the Tab order.
void removeHandingFocusOn(const std::vector<QWidget*>& going);

// For a view that has just stopped being a Tab stop (its focus policy now none) while it holds the
// keyboard itself: Qt leaves the keyboard on it, where Tab no longer comes. It goes on as Tab would
// have taken it from there, to the first control the view holds, else to what follows it, and a
// screen reader is told where; a control within the view that holds it keeps it.
void moveOnFromFormerStop(QWidget& former);

// A view on its way out, still drawn as it slides or fades away, is out of the Tab chain: neither
// Tab nor a window taking the keyboard again gives the focus into what is going. One that comes
// back is in it again as it was.
void leaveTabChain(QWidget& leaving);
void comeBackToTabChain(QWidget& back);
// Sets the focus policy of `widget`; inside a view out of the Tab chain, the one it takes as that
// view comes back, so that it stays out until then.
void setFocusPolicyInTabChain(QWidget& widget, Qt::FocusPolicy policy);

} // namespace kestrove::app
