#pragma once

// An element a screen reader hears by its name alone, where the name says all it is.

class QWidget;

namespace kestrove::app {

// `element`'s accessible name says all it is (a drop zone named by what it adds, a file row whose
// status word says its mark): read as a button or as one element, it adds none of the texts shown
// inside it.
void namedInFull(QWidget& element);
bool isNamedInFull(const QWidget& element);

} // namespace kestrove::app
