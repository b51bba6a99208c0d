#pragma once

class QRect;
class QWidget;

namespace kestrove::app {

// Draws `widget` again in the next frame, as its update() does; inside a view drawn from a picture
// of itself (a fade), only the widget's area of that picture is drawn again, where an update draws
// the view's whole tree again (a spinner turning in the fading workspace drew all of it each frame).
void updateThroughLooks(QWidget& widget);
// The same for the part `area` of `widget` (in its own coordinates), as update(area) does.
void updateThroughLooks(QWidget& widget, const QRect& area);

// Whether `view`, or a view around it, is drawn faded from its picture now: it fades in or out
// as a whole, where a size on its way is not seen and every change of a size draws it all again.
bool drawnFading(const QWidget& view);

// Whether `widget` wears only the mark a look drawn around it gives an opaque widget, which keeps
// it see-through to Qt meanwhile: it is drawn as it is, and a motion may move it as any other.
bool markedSeeThrough(const QWidget& widget);

} // namespace kestrove::app
