#include "Kestrove/TaskPage/PlanRows.h"

#include "Kestrove/Controls/KeyedRows.h"

#include <QVBoxLayout>
#include <QWidget>

namespace kestrove::app {

namespace {

void showPlanRowsBox(QWidget& box, const KeyedRows& rows)
{
    box.setVisible(!rows.rows().empty() || !rows.leaving().empty());
}

} // namespace

PlanRows makePlanRows(QWidget& section, QVBoxLayout& column)
{
    auto* box = new QWidget(&section);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    column.addWidget(box);
    // The list's own motion is the plan sections': rising 6 points, over the standard 0.26 s.
    return {box, new KeyedRows(*stack)};
}

void showPlanRows(const PlanRows& rows)
{
    showPlanRowsBox(*rows.box, *rows.rows);
    // The keyed rows are the box's first child, so they go before its rows when the box goes: only
    // a row that left calls back.
    for (QWidget* going : rows.rows->leaving())
        QObject::connect(going, &QObject::destroyed, rows.rows,
                         [box = rows.box, keyed = rows.rows] { showPlanRowsBox(*box, *keyed); });
}

} // namespace kestrove::app
