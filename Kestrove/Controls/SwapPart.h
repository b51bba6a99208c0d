#pragma once

// A row that shows a newer record in place makes a drawn part of it again: the new part takes the
// old one's place in the row's layout and the old one goes.

class QLayout;
class QWidget;

namespace kestrove::app {

// `next` stands where `part` stood in `layout`; `part` goes and becomes `next`.
void swapPart(QLayout& layout, QWidget*& part, QWidget* next);

} // namespace kestrove::app
