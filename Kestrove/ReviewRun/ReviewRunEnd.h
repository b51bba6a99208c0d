#pragma once

// The end page of a review run: a departure-board sign of what was approved, sent back and still
// waits, a two-line statement and the way on. The first finish of a run with a verdict may draw
// itself frame by frame (on the model's clock); at any other time the sign stands still.

#include "Kestrove/ReviewRun/ReviewRunEndModel.h"
#include "KestroveKit/Async/Executor.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class FlapCell;
class KeyedButton;
class RuledLabel;
class StoreWatch;
class ThemedLabel;

class ReviewRunEnd final : public QWidget {
public:
    explicit ReviewRunEnd(AppModel& model, QWidget* parent = nullptr);
    ~ReviewRunEnd() override;

    const ReviewRunEndSign& sign() const noexcept { return sign_; }
    // The frame drawn last: the settled one while nothing plays.
    const ReviewRunFinish::Frame& frame() const noexcept { return frame_; }
    bool animating() const noexcept { return playingSince_.has_value(); }
    // The tiles, row by row.
    const std::vector<std::vector<FlapCell*>>& tiles() const noexcept { return tiles_; }
    std::vector<std::string> statementLines() const { return sign_.lines; }
    KeyedButton* undoButton() const noexcept { return undo_; }
    KeyedButton* backButton() const noexcept { return back_; }
    ThemedLabel* nextBrief() const noexcept { return nextBrief_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // Builds the board's rows anew for another shape or size, else keeps them, their tiles to take
    // new faces in place; answers whether it built them.
    bool rebuildBoard(const ReviewRunFinish::Frame& frame);
    // At once: the tiles rest on the frame's faces without a flip.
    void drawFrame(const ReviewRunFinish::Frame& frame, double time, bool atOnce = false);
    void tick(bool atOnce = false);
    void stopTimers();

    AppModel& model_;
    StoreWatch* watch_;
    ReviewRunEndSign sign_;
    ReviewRunFinish::Frame frame_;
    double pageWidth_ = 800;
    // The start of the playing being drawn (its startedAt) and when it began on the model's clock.
    std::optional<platform::Instant> playing_;
    std::optional<TimePoint> playingSince_;
    // The sign has been drawn still since it last played, or since it came.
    bool stoodStill_ = false;
    TimerHandle frameTimer_;
    TimerHandle endTimer_;
    RuledLabel* header_;
    ThemedLabel* asOf_;
    QWidget* boardView_;
    QVBoxLayout* boardRows_;
    std::vector<std::vector<FlapCell*>> tiles_;
    // The board's rows, each holding its tiles.
    std::vector<QWidget*> boardLines_;
    std::optional<ReviewRunBoard> builtBoard_;
    std::optional<std::size_t> builtSize_;
    QWidget* statement_;
    QWidget* wayOn_;
    ThemedLabel* nextBrief_;
    KeyedButton* undo_;
    KeyedButton* back_;
};

} // namespace kestrove::app
