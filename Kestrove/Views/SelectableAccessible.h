#pragma once

// A button that stands for one choice of a list (a queue row, a segment), read by assistive
// technologies as selectable and, while `selected` says so, selected; pressing it clicks it.

#include <functional>

class QAbstractButton;
class QAccessibleInterface;

namespace kestrove::app {

// For an accessibility factory: the interface of `button`; `selected` is asked each time.
QAccessibleInterface* selectableButtonAccessible(QAbstractButton* button, std::function<bool()> selected);

} // namespace kestrove::app
