#pragma once

// A Project's stages as the stops of one line, the Task's stop marked, the travelled part in the
// route colour and the rest grey, and a detail of the caller's under the current stop; and the
// days the Task has spent in its stage, as split-flap digits that keep themselves current.

#include "Kestrove/History/StandingModel.h"
#include "KestroveKit/Async/Executor.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace kestrove::app {

class AppModel;
class FlapDisplay;
class ThemedLabel;

struct StandingRouteInputs {
    std::vector<Stage> stages;
    Stage current;
    RouteColour route = RouteColour::grey;
    std::optional<platform::Instant> since;
    StandingSurface surface = StandingSurface::page;
    double kestroveSize = 24;
    // The detail keeps its natural width and may reach past the current stop's column.
    bool detailHangs = false;
    friend bool operator==(const StandingRouteInputs&, const StandingRouteInputs&) = default;
};

class StandingRoute final : public QWidget {
public:
    // `detail` (may be null) is taken and shown under the current stop.
    StandingRoute(AppModel& model, StandingRouteInputs inputs, QWidget* detail, QWidget* parent = nullptr);

    void setInputs(StandingRouteInputs inputs);
    const StandingRouteInputs& inputs() const noexcept { return inputs_; }
    QWidget* detail() const noexcept { return detail_; }
    // Where the detail sits, and the line as drawn once the move has played.
    QRect detailGeometry() const;
    StandingRouteLine line() const;
    // Recomputes the accessibility value (it names the days in the stage).
    void refreshValue();
    // A move to a stop where the detail takes another width (it hangs beside one stop and fits
    // the last one's column) widens or narrows it on the line's curve. `follows` is told the
    // widths as drawn and to come, and how far the move has gone (0, each frame, then 1 at its
    // end), so that the detail places what it holds along without laying itself out on the way.
    using DetailFollows = std::function<void(int from, int to, double progress)>;
    void setDetailFollows(DetailFollows follows) { detailFollows_ = std::move(follows); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int nameHeight() const;
    QSize detailSize(int width) const;
    void place();
    // Shows `inputs`, the line sliding to a new current stop when `slides`.
    void take(StandingRouteInputs inputs, bool slides);
    // How far the last move has gone, 0 to 1; 1 at rest.
    double moveProgress() const;
    // The detail at the width of its stop, what it holds laid out again.
    void endDetailWidths();

    AppModel& model_;
    StandingRouteInputs inputs_;
    QPointer<QWidget> detail_;
    // The current stop as drawn, between stops while a move plays.
    double shownCurrent_ = 0;
    // Where the line stood as the last move started.
    double movedFrom_ = 0;
    QVariantAnimation* move_ = nullptr;
    // The detail's widths as drawn when the move started and at its end, while it plays.
    struct DetailWidths {
        int from = 0;
        int to = 0;
    };
    std::optional<DetailWidths> detailWidths_;
    DetailFollows detailFollows_;
};

// "3 days in this stage" as flaps and words, current to the minute.
class DaysInStage final : public QWidget {
public:
    DaysInStage(AppModel& model, platform::Instant since, QWidget* parent = nullptr);
    ~DaysInStage() override;

    void setSince(platform::Instant since);
    const DaysInStageContent& content() const noexcept { return content_; }
    FlapDisplay* flaps() const noexcept { return flaps_; }
    ThemedLabel* label() const noexcept { return label_; }
    // Whether the next minute's update is armed.
    bool ticking() const { return tick_.pending(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void schedule();

    AppModel& model_;
    platform::Instant since_;
    DaysInStageContent content_;
    FlapDisplay* flaps_ = nullptr;
    ThemedLabel* label_ = nullptr;
    TimerHandle tick_;
};

} // namespace kestrove::app
