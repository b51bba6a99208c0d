#pragma once

// The head of a Task's Work History steps: the note that nothing was recorded for a day or more,
// the line naming who worked on the Task with the fold button, and, while folded, the last stages
// the Task passed through drawn as a short route.

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskHistoryStory.h"

#include <QWidget>

#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class QuietLine;

// "Nothing recorded since yesterday, 4:05 PM", the full moment as its help.
QuietLine* makeQuietStretch(AppModel& model, Instant since, Instant now, QWidget* parent);
// The note's help: the full moment of `since` in the current time reference.
QString quietStretchHelp(AppModel& model, Instant since);

class ThemedLabel;
struct Animation;

class RouteStops final : public QWidget {
public:
    RouteStops(AppModel& model, std::vector<TaskHistoryStory::Stop> stops, bool clipped, RouteColour route,
               QWidget* parent = nullptr);

    // Another route in the stops it keeps, each known by its place: a stop's new words cross-fade on
    // `change` (at once without one), and a stop that comes or goes is made or let go at the end.
    void setStops(std::vector<TaskHistoryStory::Stop> stops, bool clipped, RouteColour route, const Animation* change);

private:
    struct Stop {
        QWidget* item = nullptr;
        QWidget* connector = nullptr;
        QWidget* mark = nullptr;
        ThemedLabel* name = nullptr;
        ThemedLabel* clock = nullptr;
    };
    Stop makeStop();

    AppModel& model_;
    ThemedLabel* more_ = nullptr;
    std::vector<Stop> shown_;
};

class DisclosureChevron;
class HistoryAvatar;
class LayoutMotion;

class StepsHeader final : public QWidget {
public:
    StepsHeader(AppModel& model, const TaskHistoryStory& story, bool open, RouteColour route,
                std::function<void()> toggle, QWidget* parent = nullptr);

    // Shows the story and fold in place: the fold button stays (and keeps the focus), its chevron
    // turns, and the route stops fade in as the steps fold and out where they stood as they open.
    // Played on `change` (Reduce Motion read now), or at once without one.
    void setStory(const TaskHistoryStory& story, bool open, RouteColour route, const Animation* change);

    // None when the story has no steps.
    QAbstractButton* foldButton() const noexcept { return fold_; }
    // How far the fold's chevron has turned: 0 folded, 1 open (half a turn).
    double chevronTurn() const noexcept;
    // None while open or without stops.
    RouteStops* routeStops() const noexcept { return stops_; }

private:
    void showMark(const TaskHistoryStory& story, bool animated);
    void showFold(const TaskHistoryStory& story, bool open, const Animation* change);
    void showStops(const TaskHistoryStory& story, bool open, RouteColour route, const Animation* change);

    AppModel& model_;
    std::function<void()> toggle_;
    LayoutMotion* motion_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QHBoxLayout* line_ = nullptr;
    QHBoxLayout* subject_ = nullptr;
    QWidget* mark_ = nullptr;
    // The person the mark shows; none for the bullet.
    std::optional<std::pair<std::optional<std::int64_t>, std::string>> markPerson_;
    ThemedLabel* headline_ = nullptr;
    QAbstractButton* fold_ = nullptr;
    ThemedLabel* foldWords_ = nullptr;
    DisclosureChevron* chevron_ = nullptr;
    std::optional<bool> open_;
    RouteStops* stops_ = nullptr;
};

} // namespace kestrove::app
