#pragma once

class QLabel;
class QString;
class QWidget;

namespace kestrove::app {

// Tells which row `control` acts on: the row's `title` as its description, heard after its name.
// A verb alone on every row ("Mark done", "Answer") is told apart by the row it is for.
void describeByRow(QWidget& control, const QString& title);
// The same with the row's title as `title` shows it, which is not read again beside `control` while
// `control` tells it: the title is heard once, with the button it is for.
void describeByRow(QWidget& control, QLabel& title);
// The same, then `help`, what the control does ("What kind of source this is").
void describeByRow(QWidget& control, QLabel& title, const QString& help);

} // namespace kestrove::app
