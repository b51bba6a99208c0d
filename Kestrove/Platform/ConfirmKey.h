#pragma once

// Ctrl+Return confirms a sheet or a pane from anywhere in its window, a field of many lines
// included, where Return makes a new line. A window's shortcut belongs to no control in Qt, so
// the button it presses tells the key as its own, for a screen reader to say with it.

#include <QKeySequence>

#include <functional>
#include <initializer_list>

class QShortcut;
class QWidget;

namespace kestrove::app {

QKeySequence confirmKey();

// The key, pressed anywhere in `owner`'s window, runs `press`; each of `pressed` (those that are
// there) tells it as the key of its press.
QShortcut* confirmKeyIn(QWidget& owner, std::function<void()> press, std::initializer_list<QWidget*> pressed = {});

} // namespace kestrove::app
