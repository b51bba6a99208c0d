#pragma once

// What an agent is doing on a Task, in one line: the step's word on split-flap tiles and what it
// did. A card's slot shows the step while it is fresh and then gives its place back to the
// card's own quiet content, at the step's stale time, without a redraw of the board.

#include "Kestrove/Controls/StepTiles.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/AgentStep.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "Platform/Time.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class ThemedLabel;
template <class K> class KeyedTask;

// The step a card's slot shows at `now`: the Task's fresh step, unless the slot already saw that
// step go quiet.
std::optional<AgentStep> agentSlotStep(const TaskSummary& task, platform::Instant now,
                                       const std::optional<platform::Instant>& wentQuietAt);

struct AgentStepLineLook {
    // The tiles' word; none without a step.
    std::optional<std::string> word;
    std::string text;
    ThemedColor colour;

    friend bool operator==(const AgentStepLineLook&, const AgentStepLineLook&) = default;
};
// The sentence when one is given, else what the step did; failed checks in the error tone, a step
// that waits on someone in the attention tone.
AgentStepLineLook agentStepLineLook(const std::optional<AgentStep>& step, const std::optional<std::string>& sentence,
                                    bool waits);

class AgentStepLine final : public QWidget {
public:
    AgentStepLine(std::optional<AgentStep> step, std::optional<std::string> sentence, bool waits,
                  QWidget* parent = nullptr);

    const AgentStepLineLook& look() const noexcept { return look_; }
    StepTiles& tiles() const noexcept { return *tiles_; }
    // The card's change mark flips its own word meanwhile: one row of flipping tiles at a time.
    void setTilesHidden(bool hidden);
    // Shows another step in place: the tiles riffle to its word.
    void setStep(std::optional<AgentStep> step, std::optional<std::string> sentence, bool waits);

private:
    AgentStepLineLook look_;
    StepTiles* tiles_ = nullptr;
    ThemedLabel* text_ = nullptr;
    LayoutMotion* motion_ = nullptr;
};

class AgentStepSlot final : public QWidget {
public:
    // `quiet` (taken over) shows while there is no step to show; it may be null for nothing.
    AgentStepSlot(AppModel& model, TaskSummary task, bool unseenChange, QWidget* quiet, QWidget* parent = nullptr);
    ~AgentStepSlot() override;

    // The step shown now; none while the quiet content shows.
    const std::optional<AgentStep>& shownStep() const noexcept { return shown_; }
    const std::optional<platform::Instant>& wentQuietAt() const noexcept { return wentQuietAt_; }
    AgentStepLine* line() const noexcept { return line_; }
    QWidget* quiet() const noexcept { return quiet_; }
    // The keyed view task that waits for the step's stale time.
    const KeyedTask<std::optional<platform::Instant>>& quietWatch() const noexcept { return *watch_; }

    // The step went quiet at `at` (its stale time): the quiet content takes its place.
    void wentQuiet(platform::Instant at);
    // Told whenever the slot comes to show another step or its quiet content.
    void setOnShownChange(std::function<void()> told) { onShownChange_ = std::move(told); }
    // The Task's new record, in place: a new step riffles in the line shown; `quiet` (taken
    // over) replaces the quiet content.
    void setTask(TaskSummary task, bool unseenChange, QWidget* quiet);

private:
    void refresh();

    QPointer<AppModel> model_;
    TaskSummary task_;
    bool unseenChange_;
    QWidget* quiet_ = nullptr;
    AgentStepLine* line_ = nullptr;
    std::optional<AgentStep> shown_;
    std::optional<platform::Instant> wentQuietAt_;
    KeyedTask<std::optional<platform::Instant>>* watch_ = nullptr;
    std::function<void()> onShownChange_;
};

} // namespace kestrove::app
