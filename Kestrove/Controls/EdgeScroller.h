#pragma once

// Scrolls a board's columns by themselves while a card is dragged near a column's top or bottom
// edge, faster the closer the pointer comes; and scrolls a column to its top or end on request.
// One per board, shared by its columns; held by shared_ptr so its stepping task can hold it weakly.

#include "KestroveKit/Async/TaskHandle.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAbstractScrollArea;

namespace kestrove {
class Executor;
}

namespace kestrove::app {

class EdgeScroller final : public std::enable_shared_from_this<EdgeScroller> {
public:
    using StageId = std::int64_t;

    // `leftButtonDown` tells whether the left mouse button is still held; the application's
    // button state when not given.
    static std::shared_ptr<EdgeScroller> make(std::shared_ptr<Executor> executor,
                                              std::function<bool()> leftButtonDown = nullptr);
    ~EdgeScroller();

    // The column's scrolling area, in the coordinates the drag positions arrive in.
    void setArea(StageId stage, double top, double bottom);
    // The column's scroll view; never kept alive by the scroller.
    void setScrollView(StageId stage, QAbstractScrollArea* view);

    // On every drag update over the column.
    void track(StageId stage, std::function<void()> scrolled, double y);
    // When the drag leaves a column (that column, not forced) or drops (forced).
    void stop(std::optional<StageId> stage, bool force);
    // To the column's top (`top`) or its end; `animated` over 0.32 s.
    void scroll(bool top, StageId stage, bool animated);

    std::optional<StageId> stageId() const noexcept { return stageId_; }
    double speed() const noexcept { return speed_; }
    bool isStepping() const noexcept { return stepping_.has_value(); }

    // How often the stepping task moves the view, and how long a pointer must rest in an edge
    // zone before it does.
    static constexpr auto tick = std::chrono::milliseconds(16);
    static constexpr auto wait = std::chrono::milliseconds(250);

private:
    EdgeScroller(std::shared_ptr<Executor> executor, std::function<bool()> leftButtonDown);
    static Task<void> stepping(std::weak_ptr<EdgeScroller> weak, std::uint64_t generation);
    void step(Duration elapsed);

    struct Area {
        double top = 0;
        double bottom = 0;
    };

    std::shared_ptr<Executor> executor_;
    std::function<bool()> leftButtonDown_;
    std::map<StageId, Area> areas_;
    std::map<StageId, QPointer<QAbstractScrollArea>> scrollViews_;
    std::optional<StageId> stageId_;
    double speed_ = 0;
    std::optional<TimePoint> since_;
    std::function<void()> scrolled_ = [] {};
    std::optional<TaskHandle<void>> stepping_;
    // Which stepping loop is the current one.
    std::uint64_t generation_ = 0;
    // The part of a step too small for the scroll bar's whole points, kept for the next one.
    double carry_ = 0;
};

} // namespace kestrove::app
