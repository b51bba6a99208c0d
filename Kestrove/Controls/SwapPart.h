#pragma once

// A row that shows a newer record in place makes a drawn part of it again: the new part takes the
// old one's place in the row's layout and the old one goes, at once or in a cross-fade.

#include <functional>

class QLayout;
class QWidget;

namespace kestrove::app {

struct Animation;

// Changes a part of `row` through `change`, which puts what comes in place of `part` (null:
// nothing) and returns it (null: nothing, or a part that stays hidden). With `crossFade` (the row
// shows a newer record of what it showed) and the row on screen, `part` fades out where it stood as
// what comes fades in, on it; otherwise the change shows at once.
void changePart(const QWidget& row, QWidget* part, const Animation* crossFade, const std::function<QWidget*()>& change);

// `next` stands where `part` stood in `layout`; `part` goes and becomes `next`, in a cross-fade on
// `crossFade` when given. A `next` made hidden stays hidden.
void swapPart(QLayout& layout, QWidget*& part, QWidget* next, const Animation* crossFade = nullptr);

} // namespace kestrove::app
