#pragma once

class QWidget;

namespace kestrove::app {

// Draws `widget` again in the next frame, as its update() does; inside a view drawn from a picture
// of itself (a fade), only the widget's area of that picture is drawn again, where an update draws
// the view's whole tree again (a spinner turning in the fading workspace drew all of it each frame).
void updateThroughLooks(QWidget& widget);

} // namespace kestrove::app
