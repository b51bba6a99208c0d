#pragma once

// Where a Task stands in its Project's delivery: the route with the Task's stop, how sure that is
// (the confidence line, whose last-confirmed time flips the app between local time and Zulu) and
// the four delivery facts. `TaskStanding` is the light block of the Task page, `StandingBoard` the
// dark departure-board panel of the Decisions inbox.

#include "Kestrove/History/StandingModel.h"

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#endif

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class QuietLine;
class StandingRoute;
class SymbolView;
struct Animation;
class ThemedLabel;

// One delivery fact: its spaced label, then its symbol and value.
class StandingFact final : public QWidget {
public:
    StandingFact(StandingFactContent fact, StandingSurface surface, QWidget* parent = nullptr);
    // With `fade`, a shown fact cross-fades to its new look.
    void setFact(StandingFactContent fact, const Animation* fade = nullptr);
    const StandingFactContent& fact() const noexcept { return fact_; }
    ThemedLabel* valueLabel() const noexcept { return value_; }

private:
    void apply();

    StandingFactContent fact_;
    StandingSurface surface_;
    ThemedLabel* label_ = nullptr;
    SymbolView* symbol_ = nullptr;
    ThemedLabel* value_ = nullptr;
};

// The level's symbol and text in its tone, and the last-confirmed time as a button.
class ConfidenceLine final : public QWidget {
public:
    ConfidenceLine(AppModel& model, StandingSurface surface, QWidget* parent = nullptr);
    void setContent(ConfidenceLineContent content);
    const ConfidenceLineContent& content() const noexcept { return content_; }
    // Null without a last-confirmed time.
    QAbstractButton* timeButton() const noexcept;
    // The route widens or narrows the line to `to` as it moves to another stop: its parts go from
    // where they stood to where that width places them, `progress` of the way (1 at the end, where
    // the line is laid out again), and the time's words cross-fade as they are cut.
    void followWidth(int to, double progress);

private:
    AppModel& model_;
    StandingSurface surface_;
    ConfidenceLineContent content_;
    struct PartWay {
        QPointer<QWidget> part;
        QRect from;
        QRect to;
    };
    std::vector<PartWay> parts_;
    bool built_ = false;
    SymbolView* symbol_ = nullptr;
    ThemedLabel* level_ = nullptr;
    QAbstractButton* time_ = nullptr;
};

// What both standing views share: the route, the confidence line, the facts.
class StandingView : public QWidget {
public:
    void setInputs(TaskDetail task, std::optional<ProjectDetail> project);
    const TaskDetail& task() const noexcept { return task_; }
    StandingRoute* route() const noexcept { return route_; }
    ConfidenceLine* confidence() const noexcept { return confidence_; }
    const std::array<StandingFact*, 4>& facts() const noexcept { return facts_; }

protected:
    StandingView(AppModel& model, StandingSurface surface, TaskDetail task, std::optional<ProjectDetail> project,
                 QWidget* parent);
    virtual void apply() = 0;
    ConfidenceLineContent confidenceNow() const;
    std::vector<Stage> stops() const;

    AppModel& model_;
    StandingSurface surface_;
    TaskDetail task_;
    std::optional<ProjectDetail> project_;
    StandingRoute* route_ = nullptr;
    ConfidenceLine* confidence_ = nullptr;
    std::array<StandingFact*, 4> facts_{};
};

class TaskStanding final : public StandingView {
public:
    TaskStanding(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project, QWidget* parent = nullptr);

    // The rule and facts, shown while any fact is recorded; the quiet line otherwise.
    QWidget* factsBlock() const noexcept { return factsBlock_; }
    QuietLine* quietLine() const noexcept { return quiet_; }

private:
    void apply() override;

    QWidget* factsBlock_ = nullptr;
    QuietLine* quiet_ = nullptr;
    // Plays the swap of the two.
    LayoutMotion* blocks_ = nullptr;
    std::optional<std::array<bool, 4>> flags_;
};

class StandingBoard final : public StandingView {
public:
    StandingBoard(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply() override;
};

} // namespace kestrove::app
