#pragma once

// The window's default action: the one button that Return presses from anywhere in its window.

class QAbstractButton;

namespace kestrove::app {

// Return and Enter press `button` while it is shown and enabled in the active window. A window
// should hold one at a time: two make the keys ambiguous and neither is pressed.
void makeDefaultAction(QAbstractButton& button);
bool isDefaultAction(const QAbstractButton& button);

} // namespace kestrove::app
