#pragma once

// The list mode's row of status chips, one per stage category the Project has, with its count,
// and "Show every status" while any is chosen.

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskViewFilter.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;
class ChipButton;
class LayoutMotion;
class StyledButton;

struct StatusChip {
    StageCategory category = StageCategory::backlog;
    // The first stage of the category in board order.
    std::string title;
    std::int64_t count = 0;
    bool on = false;
    std::string symbol;
    // "Doing, 3 Tasks".
    std::string accessibleName;

    friend bool operator==(const StatusChip&, const StatusChip&) = default;
};

// The symbol a chip of the category shows while off.
std::string statusChipSymbol(StageCategory category);
std::vector<StatusChip> statusChips(const ProjectDetail& project, const TaskViewFilter& filter,
                                    const std::map<StageCategory, std::int64_t>& counts);
// "Show every status" is offered while the filter chooses a status.
bool showsEveryStatusButton(const TaskViewFilter& filter);

class StatusFilter final : public QWidget {
    Q_OBJECT

public:
    StatusFilter(AppModel& model, ProjectDetail project, std::map<StageCategory, std::int64_t> counts,
                 QWidget* parent = nullptr);

    void setInputs(ProjectDetail project, std::map<StageCategory, std::int64_t> counts);
    const std::vector<StatusChip>& chips() const noexcept { return chips_; }
    ChipButton* chipButton(StageCategory category) const;
    StyledButton* everyStatusButton() const noexcept { return everyStatus_; }
    bool everyStatusOffered() const noexcept { return everyStatusOffered_; }

private:
    void refresh();
    void change();

    AppModel& model_;
    ProjectDetail project_;
    std::map<StageCategory, std::int64_t> counts_;
    std::vector<StatusChip> chips_;
    std::map<StageCategory, ChipButton*> buttons_;
    StyledButton* everyStatus_ = nullptr;
    bool everyStatusOffered_ = false;
    // The chips glide as a neighbour's count or mark changes its width, and the box follows.
    LayoutMotion* motion_ = nullptr;
};

} // namespace kestrove::app
