#pragma once

// A control busy with its own change (a field whose name is being saved, a switch whose new state
// is being sent) looks and acts disabled. Qt moves the focus of a control that is disabled on to
// the next one, where a keyboard user lands and a screen reader reads something else instead of
// the result: one that holds the focus keeps it while busy instead, ignoring presses and typing,
// and tells that it is busy. Tab still leaves it, and then it is disabled as any other.

class QWidget;

namespace kestrove::app {

// Makes `control` busy, or else enabled as `enabled` says: one the answer leaves unavailable
// while the keyboard is on it is disabled in place (below), so that the keyboard stays.
void setBusy(QWidget& control, bool busy, bool enabled = true);
// Whether `view`, or a view around it, is busy while keeping the focus.
bool heldBusy(const QWidget& view);
// Whether `view` is drawn as enabled: enabled and not held busy.
bool looksEnabled(const QWidget& view);

// Disables `control`, busy or not; where the keyboard is on it, it stays there (a picture that
// could not be had, under the keyboard that waited for it): the control is heard and drawn
// unavailable and takes no input (Return goes on to its sheet's default button as from a busy one),
// and Tab goes on from it, after which it is disabled as any other.
void disableInPlace(QWidget& control);

// Disables `view` on its way out (a page fading as the next comes): it takes no input, and it is
// drawn as it stood, since words greying as the page went would flash.
void disableLeaving(QWidget& view);

} // namespace kestrove::app
