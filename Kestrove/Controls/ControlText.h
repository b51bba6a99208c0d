#pragma once

// The system face at a size in the app's points, and the ink of a widget's text.

#include <QFont>

class QColor;
class QWidget;

namespace kestrove::app {

QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// Sets the widget's text colour; an unchanged colour changes nothing (so it may run while painting).
void setInk(QWidget& widget, const QColor& colour);

} // namespace kestrove::app
