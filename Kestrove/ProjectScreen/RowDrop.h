#pragma once

// A row of the Project list as the target of a dragged sibling: where a drop at a height of the
// row would place the dragged Task, the insertion line that shows it, and the drop itself. Only
// rows under the same parent take one another; a drop never changes a Task's stage.

#include "KestroveKit/Records/TaskPlace.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QMimeData;
class QWidget;

namespace kestrove::app {

class PriorityDrag;

struct RowDrop {
    TaskSummary task;
    bool hasChildren = false;
    // The rows under the same parent, in display order, this row's Task included; shared by the
    // siblings' rows.
    std::shared_ptr<const std::vector<TaskSummary>> siblings;
    std::shared_ptr<PriorityDrag> drag;
    // The list's drop action: the dragged Task's id and where it goes.
    std::function<void(std::int64_t, TaskPlace)> drop;

    // Where a drop `y` points below the row's top places `draggedId`: above a row with nested
    // rows or in its upper half, else below; none without a drag, for the row itself, or where
    // the place would not move the dragged Task among the siblings.
    static std::optional<TaskPlace> place(std::optional<std::int64_t> draggedId, const TaskSummary& task,
                                          bool hasChildren, std::span<const TaskSummary> siblings, double y);
    std::optional<TaskPlace> place(double y) const;
    std::span<const TaskSummary> siblingRows() const;

    // The row takes the drag: a Task payload of a sibling that this list's drag began with.
    bool validate(const QMimeData& data) const;
    // The pointer moved over the row: the drag's target follows it (none clears the line).
    void updated(double y);
    // The pointer left: the line goes when it was this row's.
    void exited();
    // The drop: refused where no place is possible; otherwise the drag hands the dropped id to
    // `drop` (later, on the executor) and is reset.
    bool perform(const QMimeData& data, double y);
};

// Delivers the platform's drag events over `row` to its RowDrop.
class RowDropHandler final : public QObject {
public:
    RowDropHandler(QWidget& row, RowDrop drop);

    void setDrop(RowDrop drop);
    const RowDrop& drop() const noexcept { return drop_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& row_;
    RowDrop drop_;
};

} // namespace kestrove::app
