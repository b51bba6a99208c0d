#pragma once

class QWidget;

namespace kestrove::app {

// `view` answers Return itself (a field that submits): held busy, it drops Return, which any other
// control held busy lets go on to the default button of its sheet.
void answersReturnItself(QWidget& view);

} // namespace kestrove::app
