#pragma once

// The Task page's Checklist: the header with the step count and the done line, the progress line,
// one row per step and, for a person who may edit, the line that adds a step. Every change goes
// through the store's checklist operations, which show it at once.

#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/TaskPage/ChecklistRow.h"
#include "Kestrove/TaskPage/PlanRows.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

class AppModel;
class PlanAddLine;
class ProgressLine;
class SectionHeader;
class ThemedLabel;

struct ChecklistSectionModel {
    // The number of loaded steps; none without steps.
    std::optional<int> count;
    // "2 of 5 done" and the progress line, from the server's counts, only with a total above 0.
    std::optional<std::string> doneLine;
    std::optional<std::int64_t> progressDone;
    std::int64_t progressTotal = 0;
    std::vector<ChecklistRowModel> rows;
    bool showsAddLine = false;

    friend bool operator==(const ChecklistSectionModel&, const ChecklistSectionModel&) = default;
};
ChecklistSectionModel checklistSectionModel(const TaskDetail& task);
// The title a step is added with: trimmed of white space and line breaks; none when that is empty.
std::optional<std::string> cleanedStepTitle(std::string_view typed);

class ChecklistSection final : public QWidget {
public:
    ChecklistSection(AppModel& model, TaskDetail task, bool autofocus, QWidget* parent = nullptr);
    ~ChecklistSection() override;

    void setTask(TaskDetail task);
    const ChecklistSectionModel& shown() const noexcept { return shown_; }

    SectionHeader* header() const noexcept { return header_; }
    ThemedLabel* doneLine() const noexcept { return doneLine_; }
    ProgressLine* progressLine() const noexcept { return progress_; }
    // Null for a step without a row.
    ChecklistRow* row(std::int64_t stepId) const;
    // Null for a person who may not edit.
    PlanAddLine* addLine() const;

private:
    void apply(bool animated);
    // Shows the section's model, `listed` the count of steps shown before.
    void showModel(std::optional<int> listed, bool animated);
    bool add(const std::string& typed);

    AppModel& model_;
    TaskDetail task_;
    ChecklistSectionModel shown_;
    SectionHeader* header_ = nullptr;
    RollingLabel* doneLine_ = nullptr;
    ProgressLine* progress_ = nullptr;
    PlanAddLine* addLine_ = nullptr;
    PlanRows rows_;
};

} // namespace kestrove::app
