/*
 * Turns drag events over a list row into a place among its siblings. RowDropHandler filters the
 * row's events and passes them to its RowDrop, which shows the place as the target of the shared
 * PriorityDrag. The place is worked out again from the pointer's height at each move and at the
 * drop, so the row stores none.
 */
#include "Kestrove/ProjectScreen/RowDrop.h"

#include "Kestrove/Board/PriorityDrag.h"
#include "Kestrove/Board/ListRow.h"
#include "Kestrove/Views/DragTypes.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace kestrove::app {

std::optional<TaskPlace> RowDrop::place(std::optional<std::int64_t> draggedId, const TaskSummary& task,
                                        bool hasChildren, std::span<const TaskSummary> siblings, double y)
{
    if (!draggedId || *draggedId == task.id) return std::nullopt;
    // A row with nested rows takes drops only above itself, never between it and its first child.
    const bool above = hasChildren || y < ListRow::rowHeight / 2.0;
    const TaskPlace candidate = above ? TaskPlace::above(task.id) : TaskPlace::below(task.id);
    // Used only as a test on a copy of the siblings: with rows 1, 2, 3, dragging 1 to above 2
    // moves nothing, so there is no place.
    if (!candidate.applied(*draggedId, std::vector<TaskSummary>(siblings.begin(), siblings.end()))) return std::nullopt;
    return candidate;
}

std::optional<TaskPlace> RowDrop::place(double y) const
{
    return place(drag ? drag->taskId() : std::nullopt, task, hasChildren, siblingRows(), y);
}

std::span<const TaskSummary> RowDrop::siblingRows() const
{
    if (!siblings) return {};
    return *siblings;
}

bool RowDrop::validate(const QMimeData& data) const
{
    if (!drag || !drag->taskId() || !carries(data, DragKind::task)) return false;
    const std::int64_t dragged = *drag->taskId();
    const auto rows = siblingRows();
    // This row's own Task is in the list too, so a row accepts its own drag here and place then
    // yields none.
    return std::any_of(rows.begin(), rows.end(), [dragged](const TaskSummary& sibling) {
        return sibling.id == dragged;
    });
}

void RowDrop::updated(double y)
{
    if (!drag) return;
    const PriorityDrag::Target target{std::nullopt, place(y)};
    if (drag->target() != target) drag->setTarget(target);
}

void RowDrop::exited()
{
    if (!drag) return;
    const auto& target = drag->target();
    // If another row has already set the target, it must stay.
    if (target && target->place && target->place->neighbourId == task.id) drag->setTarget(std::nullopt);
}

bool RowDrop::perform(const QMimeData& data, double y)
{
    if (!drag) return false;
    const auto placed = place(y);
    if (!placed) return false;
    // The callback runs later, so it holds copies of the action and the place and does not depend
    // on this RowDrop still being there.
    return drag->receive(data, [drop = drop, where = *placed](std::int64_t id) {
        if (drop) drop(id, where);
    });
}

// The row is the parent and so deletes the handler with itself.
RowDropHandler::RowDropHandler(QWidget& row, RowDrop drop) : QObject(&row), row_(row), drop_(std::move(drop))
{
    row_.setAcceptDrops(true);
    row_.installEventFilter(this);
}

void RowDropHandler::setDrop(RowDrop drop)
{
    drop_ = std::move(drop);
}

bool RowDropHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &row_) return QObject::eventFilter(watched, event);
    const DropCalls calls{
        .validate = [this](const QMimeData& data) { return drop_.validate(data); },
        .entered = nullptr,
        .updated = [this](double y) { drop_.updated(y); },
        .exited = [this] { drop_.exited(); },
        .perform = [this](const QMimeData& data, double y) { return drop_.perform(data, y); },
    };
    // Events that are not handled as drops go on as usual.
    return deliverDropEvent(*event, calls) || QObject::eventFilter(watched, event);
}

} // namespace kestrove::app
