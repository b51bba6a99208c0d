#pragma once

// The rows of a plan section, kept by id in a box of their own, 2 points apart. The box shows
// while it holds a row, listed or fading out: an empty one would still take the section's spacing.
// The section plays its layout changes on the rows' curve, so the box's room and the lines that
// come and go with the first row or the last open and close on it.

class QVBoxLayout;
class QWidget;

namespace kestrove::app {

class KeyedRows;
class LayoutMotion;
struct Animation;

struct PlanRows {
    QWidget* box = nullptr;
    KeyedRows* rows = nullptr;
    LayoutMotion* motion = nullptr;
};

// Adds the box to `column` of `section`.
PlanRows makePlanRows(QWidget& section, QVBoxLayout& column);

// The rows' motion, rising 6 points over the standard 0.26 s. It follows the Task's record, so Reduce
// Motion keeps the curve and leaves only the rise out; the header's count rolls along with it.
const Animation& planListAnimation();

} // namespace kestrove::app
