#pragma once

class QString;
class QWidget;

namespace kestrove::app {

// Tells which row `control` acts on: the row's `title` as its description, heard after its name.
// A verb alone on every row ("Mark done", "Answer") is told apart by the row it is for.
void describeByRow(QWidget& control, const QString& title);

} // namespace kestrove::app
