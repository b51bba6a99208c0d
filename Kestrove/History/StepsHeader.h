#pragma once

// The head of a Task's Work History steps: the note that nothing was recorded for a day or more,
// the line naming who worked on the Task with the fold button, and, while folded, the last stages
// the Task passed through drawn as a short route.

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskHistoryStory.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class QuietLine;

// "Nothing recorded since yesterday, 4:05 PM", the full moment as its help.
QuietLine* makeQuietStretch(AppModel& model, Instant since, Instant now, QWidget* parent);

class RouteStops final : public QWidget {
public:
    RouteStops(AppModel& model, std::vector<TaskHistoryStory::Stop> stops, bool clipped, RouteColour route,
               QWidget* parent = nullptr);

};

class StepsHeader final : public QWidget {
public:
    StepsHeader(AppModel& model, const TaskHistoryStory& story, bool open, RouteColour route,
                std::function<void()> toggle, QWidget* parent = nullptr);

    // None when the story has no steps.
    QAbstractButton* foldButton() const noexcept { return fold_; }
    // None while open or without stops.
    RouteStops* routeStops() const noexcept { return stops_; }


private:
    QAbstractButton* fold_ = nullptr;
    RouteStops* stops_ = nullptr;
};

} // namespace kestrove::app
