#include "Kestrove/TaskPage/PlanRows.h"

#include "Kestrove/Controls/KeyedRows.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kestrove::app {

PlanRows makePlanRows(QWidget& section, QVBoxLayout& column)
{
    auto* box = new QWidget(&section);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    column.addWidget(box);
    // The list's own motion is the plan sections': rising 6 points, over the standard 0.26 s. It
    // follows the Task's record, so Reduce Motion keeps the curve and leaves only the rise out.
    KeyedRowsMotion motion;
    motion.animation = motion.animation.keepingCurve();
    auto* rows = new KeyedRows(*stack, 0, std::move(motion));
    rows->hidesEmptyBox();
    return {box, rows};
}

} // namespace kestrove::app
