#pragma once

// The window's default action: the one button that Return presses from anywhere in its window.

#include <functional>

class QAbstractButton;
class QWidget;

namespace kestrove::app {

// Return and Enter press `button` while it is shown and enabled in the active window. A window
// should hold one at a time: two make the keys ambiguous and neither is pressed.
void makeDefaultAction(QAbstractButton& button);
bool isDefaultAction(const QAbstractButton& button);
// `button` is the default action no longer: Return leaves it, and it tells the key no more.
void dropDefaultAction(QAbstractButton& button);

// `button` does what Escape does in its sheet (cancels or closes it): a screen reader hears Escape
// as its key, once, however many times it is said.
void answerEscape(QAbstractButton& button);

// Return and Enter in `field` run `submit` and go no further: neither the window's default action
// nor a dialog's default button sees them, so a field that submits keeps its sheet open.
void submitOnReturn(QWidget& field, std::function<void()> submit);

} // namespace kestrove::app
