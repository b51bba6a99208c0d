/*
 * Turns drag events over a board column into a target, a highlight, edge scrolling and finally a
 * hand-over of the dropped ids. The handler filters the column widget's events and passes them to
 * its current ColumnDrop, which works on a drag and a scroller shared through pointers. Entering
 * and moving set the target and feed the scroller, while leaving or dropping stops it and turns
 * the highlight off.
 */
#include "Kestrove/Board/ColumnDrop.h"

#include "Kestrove/Board/PriorityDrag.h"
#include "Kestrove/Controls/EdgeScroller.h"
#include "Kestrove/Views/DragTypes.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace kestrove::app {

bool ColumnDrop::validate(const QMimeData& data) const
{
    return drag && drag->taskId() && carries(data, DragKind::task);
}

// True as soon as one moving card is absent here: moving 7 and 9 over a column holding 7 and 8
// gives true because of 9. Needs a drag, as the target updates do.
bool ColumnDrop::bringsForeignCards() const
{
    const auto& moving = drag->taskIds();
    return std::any_of(moving.begin(), moving.end(), [this](std::int64_t id) {
        return std::none_of(cards->begin(), cards->end(), [id](const TaskSummary& card) { return card.id == id; });
    });
}

namespace {

// The cards move under a pointer that rests while the column scrolls: aim again after each step.
// The scroller keeps the callback, so it holds no part of the drop that holds the scroller.
std::function<void()> aimAgainAfterScrolling(const ColumnDrop& drop, double y)
{
    ColumnDrop aiming;
    aiming.stage = drop.stage;
    aiming.cards = drop.cards;
    aiming.drag = drop.drag;
    return [aiming = std::move(aiming), y] { aiming.updateTarget(y); };
}

} // namespace

void ColumnDrop::entered(double y) const
{
    updateTarget(y);
    scroller->track(stage.id, aimAgainAfterScrolling(*this, y), y);
    if (targeted) targeted(bringsForeignCards());
}

void ColumnDrop::updated(double y) const
{
    updateTarget(y);
    scroller->track(stage.id, aimAgainAfterScrolling(*this, y), y);
}

// Scrolling is stopped for this column's id only, whereas a drop stops it without naming a column.
void ColumnDrop::exited() const
{
    const auto& target = drag->target();
    // A target another column set meanwhile is that column's.
    if (target && target->stageId == stage.id) drag->setTarget(std::nullopt);
    scroller->stop(stage.id, false);
    if (targeted) targeted(false);
}

bool ColumnDrop::performDrop(const QMimeData& data, double y) const
{
    // Worked out before the hand-over, because the place depends on the moving ids that receiving
    // clears.
    const auto dropPlace = place(y);
    // Read now: receiving clears them.
    const std::vector<std::int64_t> ids = drag->taskIds();
    scroller->stop(std::nullopt, true);
    if (targeted) targeted(false);
    // The callback owns copies of the mover, ids and place, so it still works if this ColumnDrop
    // has been replaced by the time it runs.
    return drag->receive(data, [handOver = drop, ids, dropPlace](std::int64_t) {
        if (handOver) handOver(ids, dropPlace);
    });
}

std::optional<TaskPlace> ColumnDrop::place(double y) const
{
    if (!drag || !drag->taskId()) return std::nullopt;
    return TaskPlace::forDrop(drag->taskIds(), drag->middles(), *cards, y);
}

// The stage is set even when no place comes back, so the target can name a column without a
// position in it.
void ColumnDrop::updateTarget(double y) const
{
    drag->setTarget(PriorityDrag::Target{stage.id, place(y)});
}

// ---- Platform events -----------------------------------------------------------------------------

ColumnDropHandler::ColumnDropHandler(QWidget& column, ColumnDrop drop)
    : QObject(&column), column_(column), drop_(std::move(drop))
{
    column_.setAcceptDrops(true);
    column_.installEventFilter(this);
}

void ColumnDropHandler::setDrop(ColumnDrop drop)
{
    drop_ = std::move(drop);
}

// Each call reads the stored drop when the event arrives, so a drop replaced in the middle of a
// drag serves the very next event.
bool ColumnDropHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &column_) return QObject::eventFilter(watched, event);
    const DropCalls calls{
        .validate = [this](const QMimeData& data) { return drop_.validate(data); },
        .entered = [this](double y) { drop_.entered(y); },
        .updated = [this](double y) { drop_.updated(y); },
        .exited = [this] { drop_.exited(); },
        .perform = [this](const QMimeData& data, double y) { return drop_.performDrop(data, y); },
    };
    return deliverDropEvent(*event, calls) || QObject::eventFilter(watched, event);
}

} // namespace kestrove::app
