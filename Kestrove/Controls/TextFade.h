#pragma once

// A label's words cross-fading to new ones in the same place, as a SwiftUI text does when its
// content changes inside an animation.

#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace kestrove::app {

struct Animation;

// Sets `label`'s text, a picture of the old words fading out where they stood as the new ones fade
// in on `animation` (Reduce Motion is the caller's choice). A hidden label, or one without a parent
// to hold the picture, changes at once; a change while one runs lets the old words fade on, and
// those shown meanwhile fade out from as much as they were seen.
// On an animation that stands still under Reduce Motion, a label its box gives another place at
// once takes it only as its new words have come in where the old ones stood.
void crossFadeText(QLabel& label, const QString& text, const Animation& animation);
// `crossFadeText` on `animation` when one is given; else the words change at once.
void showText(QLabel& label, const QString& text, const Animation* animation);
// The same for any view of words: `change` gives it its new ones.
void crossFadeWords(QWidget& view, const std::function<void()>& change, const Animation& animation);
// The same, the old words gone before the new ones show: they fade over the first third of
// `animation`, the new ones over the rest. For words that take other places (a count at the head
// of a line moves every word after it), which a cross-fade would show over one another.
void fadeWordsThrough(QWidget& view, const std::function<void()>& change, const Animation& animation);
// `crossFadeWords` on `animation`, for a view that takes how its lines' words change (a sign's).
std::function<void(QWidget&, const std::function<void()>&)> crossFadingWords(const Animation& animation);
// The picture of the old words still fading out over `view`; none at rest.
QWidget* fadingTextOf(const QWidget& view);

} // namespace kestrove::app
