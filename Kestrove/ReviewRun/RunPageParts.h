#pragma once

// The pieces the review run's pages share: a clear vertical scroll area and the content column
// that is at most 800 points wide at the leading edge.

#include <QMargins>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace kestrove::app {

QScrollArea* runScrollArea(QWidget* parent);
// The holder to place; `column` is the layout inside the column.
QWidget* leadingColumn(QWidget* parent, QVBoxLayout*& column, QMargins margins);

} // namespace kestrove::app
