#pragma once

// A board column as the destination of dragged cards: keeps the drag's target (and with it the
// insertion line) under the pointer, lights the column up when cards come from elsewhere, scrolls
// it while the pointer rests near an edge, and hands the dropped ids and their place to the
// board's moves. It moves nothing itself.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskPlace.h"
#include "KestroveKit/Records/TaskSummary.h"
#endif

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QWidget;

namespace kestrove::app {

class EdgeScroller;
class PriorityDrag;

// Built by the board for each shown column on every rebuild. Every `y` is the pointer's vertical
// position in the column's own coordinates, the ones its cards record their middles in.
struct ColumnDrop {
    Stage stage;
    // As shown, in order: the board's model holds them, and a drop shares them rather than copy a
    // long column on every rebuild.
    std::shared_ptr<const std::vector<TaskSummary>> cards = std::make_shared<const std::vector<TaskSummary>>();
    std::shared_ptr<PriorityDrag> drag;
    std::shared_ptr<EdgeScroller> scroller;
    // Whether the column should show itself as the drop's destination.
    std::function<void(bool)> targeted;
    // The board's moves, given the dropped ids and their place; called after the drop returned.
    std::function<void(std::vector<std::int64_t>, std::optional<TaskPlace>)> drop;

    // The five events of a drop destination.
    // Only a drag of this board carrying a Task may land.
    bool validate(const QMimeData& data) const;
    void entered(double y) const;
    void updated(double y) const;
    void exited() const;
    // The result of PriorityDrag::receive.
    bool performDrop(const QMimeData& data, double y) const;

    // Where the moving cards would land at `y`; none without a drag of this board.
    std::optional<TaskPlace> place(double y) const;
    // Points the drag's target at this column and the place at `y` (written only when it changes).
    void updateTarget(double y) const;
    // Some moving card is not one of this column's.
    bool bringsForeignCards() const;
};

// Delivers the platform's drag events over a column widget to the column's current ColumnDrop.
// A child of the column; replace the drop on every rebuild.
class ColumnDropHandler final : public QObject {
    Q_OBJECT

public:
    ColumnDropHandler(QWidget& column, ColumnDrop drop);

    void setDrop(ColumnDrop drop);
    const ColumnDrop& drop() const noexcept { return drop_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& column_;
    ColumnDrop drop_;
};

} // namespace kestrove::app
