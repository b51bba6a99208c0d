#pragma once

// A view that assistive technologies read as one element: its accessible name as the label,
// optionally a value, and none of the views inside it.

#include <QString>

class QWidget;

namespace kestrove::app {

// An empty `value` reads as none.
void readAsOneElement(QWidget& view, const QString& value = {});

// Read as a heading, named by its accessible name, else by its text.
void readAsHeading(QWidget& view);

} // namespace kestrove::app
