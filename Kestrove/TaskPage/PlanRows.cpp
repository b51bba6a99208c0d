#include "Kestrove/TaskPage/PlanRows.h"

#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"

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
    KeyedRowsMotion motion;
    motion.animation = planListAnimation();
    auto* rows = new KeyedRows(*stack, 0, std::move(motion));
    rows->hidesEmptyBox();
    // Two deep: the header's accessory (a done line) fades as it comes and goes.
    auto* sectionMotion = new LayoutMotion(section, {2});
    return {box, rows, sectionMotion};
}

const Animation& planListAnimation()
{
    static const Animation animation = Animation::gentle().keepingCurve();
    return animation;
}

} // namespace kestrove::app
