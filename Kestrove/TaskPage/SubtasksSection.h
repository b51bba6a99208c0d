#pragma once

// The Task page's subtasks as one card of Task lines, each opening its Task; a Task with an
// allowance of small changes calls them "Small changes" and says how many are complete and how
// much room is left.

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;
class KeyedRows;
class SectionHeader;
class TaskLine;
class ThemedLabel;

struct SubtasksHeaderModel {
    std::string title;
    int count = 0;
    // "2 complete · room for 3 more", only for a Task with an allowance.
    std::optional<std::string> accessory;

    friend bool operator==(const SubtasksHeaderModel&, const SubtasksHeaderModel&) = default;
};
SubtasksHeaderModel subtasksHeaderModel(const TaskDetail& task);

class LayoutMotion;

class SubtasksSection final : public QWidget {
public:
    SubtasksSection(AppModel& model, TaskDetail task, RouteColour route, QWidget* parent = nullptr);

    void setInputs(TaskDetail task, RouteColour route);
    const SubtasksHeaderModel& header() const noexcept { return header_; }
    SectionHeader* headerView() const noexcept { return headerView_; }
    ThemedLabel* accessory() const;
    std::vector<TaskLine*> lines() const;

private:
    void apply();

    AppModel& model_;
    TaskDetail task_;
    RouteColour route_;
    SubtasksHeaderModel header_;
    SectionHeader* headerView_ = nullptr;
    ThemedLabel* accessory_ = nullptr;
    QWidget* card_ = nullptr;
    KeyedRows* lines_ = nullptr;
    LayoutMotion* headerMotion_ = nullptr;
};

} // namespace kestrove::app
