#pragma once

// The board's drag state: which Task the user picked up, which Tasks travel with it, where a drop
// would land now and where every card's middle lies. It is the only bridge between a card that
// starts a drag and the columns (and hidden-stage rows) that take it; each board owns its own, so
// a card lands only in the view its drag began in. Also the card side's two pieces: the drag
// source and the line that shows where a drop would insert.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Records/TaskPlace.h"
#endif

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace kestrove::app {

class PriorityDrag final : public QObject {
    Q_OBJECT

public:
    // Where a drop would land: a column by its stage id, and the place in it (none: anywhere).
    struct Target {
        std::optional<std::int64_t> stageId;
        std::optional<TaskPlace> place;

        friend bool operator==(const Target&, const Target&) = default;
    };

    // `executor` runs the drop's action once its payload is read, after receive has returned.
    explicit PriorityDrag(std::shared_ptr<Executor> executor);

    // Each setter announces only a change.
    std::optional<std::int64_t> taskId() const noexcept { return taskId_; }
    void setTaskId(std::optional<std::int64_t> taskId);
    const std::vector<std::int64_t>& taskIds() const noexcept { return taskIds_; }
    void setTaskIds(std::vector<std::int64_t> taskIds);
    const std::optional<Target>& target() const noexcept { return target_; }
    void setTarget(std::optional<Target> target);

    // Task id to the vertical middle of its card in its column's coordinates. Written on every
    // layout, so never announced; never cleared.
    std::map<std::int64_t, double>& middles() noexcept { return middles_; }
    const std::map<std::int64_t, double>& middles() const noexcept { return middles_; }

    // A drag of `taskId` begins, carrying `selectedIds` when they hold it, else the Task alone.
    // Returns the payload: the id in decimal as plain text and under the Task drag type.
    std::unique_ptr<QMimeData> begin(std::int64_t taskId, const std::vector<std::int64_t>& selectedIds);
    // A drop of `data`: refused (false) without a pending drag of this view or a Task payload.
    // Otherwise accepted; `perform` runs later on the executor with the dropped id, only when it
    // reads as the id this drag began with. The drag is reset before returning, either way.
    bool receive(const QMimeData& data, std::function<void(std::int64_t)> perform);
    // Clears taskId, taskIds and target; middles stay.
    void reset();
    // The target names this stage and exactly this place.
    bool isTarget(std::int64_t stageId, const TaskPlace& place) const;

signals:
    void taskIdChanged();
    void taskIdsChanged();
    void targetChanged();

private:
    std::shared_ptr<Executor> executor_;
    std::optional<std::int64_t> taskId_;
    std::vector<std::int64_t> taskIds_;
    std::optional<Target> target_;
    std::map<std::int64_t, double> middles_;
};

// The platform's drag and drop of a Task: returns once the drag ended, dropped or not.
void runPlatformTaskDrag(QWidget& source, std::unique_ptr<QMimeData> data, QPixmap preview, QPoint hotSpot);

// Makes a card a drag source: once the pointer has moved past the start distance with the primary
// button held, `begin` gives the payload and `preview` the picture that follows the pointer.
// While not enabled the card cannot be dragged.
class TaskDragSource final : public QObject {
    Q_OBJECT

public:
    using Begin = std::function<std::unique_ptr<QMimeData>()>;
    using Preview = std::function<QPixmap()>;
    // Carries out a drag; the default runs the platform's drag and drop.
    using Runner = std::function<void(QWidget& source, std::unique_ptr<QMimeData> data, QPixmap preview,
                                      QPoint hotSpot)>;

    TaskDragSource(QWidget& card, bool enabled, Begin begin, Preview preview);

    void apply(bool enabled, Begin begin, Preview preview);
    bool enabled() const noexcept { return enabled_; }
    void setRunner(Runner runner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start(QPoint hotSpot);

    QWidget& card_;
    bool enabled_;
    Begin begin_;
    Preview preview_;
    Runner runner_;
    std::optional<QPoint> pressedAt_;
};

// The line where a dropped card would go: an accent capsule 2 points high, as wide as the card
// less 2 points on each side, 5 points above the card's top or below its bottom. Takes no input.
class InsertionLine final : public QWidget {
    Q_OBJECT

public:
    explicit InsertionLine(QWidget* parent = nullptr);

    // The line's frame for a card at `card` (in the same coordinates).
    static QRectF frame(const QRectF& card, TaskPlace::Side side);

    // Shows the line at `placed` in its parent, on the drag's brisk motion: it fades in where it
    // first shows and slides from gap to gap.
    void placeAt(const QRect& placed);
    // Fades the line out where it stood; hidden at once.
    void leave();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrove::app
