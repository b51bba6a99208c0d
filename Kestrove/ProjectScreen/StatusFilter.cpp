/*
 * Computes a row of toggle chips, one for each of five stage categories in which the project has a
 * stage, and keeps the buttons in step with it. A click changes a copy of the task view filter and
 * writes it to the model; the model's change signal then leads through refresh() to change(),
 * which computes the chips afresh and updates or remakes the buttons. New inputs from setInputs()
 * take the same path, so project, counts and filter together decide what the row shows.
 */
#include "Kestrove/ProjectScreen/StatusFilter.h"

#include "Kestrove/Platform/FocusHandOn.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectScreen/ChipButton.h"

#include <QHBoxLayout>

namespace kestrove::app {

std::string statusChipSymbol(StageCategory category)
{
    switch (category) {
    case StageCategory::ready: return "circle.dotted.circle";
    case StageCategory::inProgress: return "play.circle";
    case StageCategory::review: return "eye";
    case StageCategory::complete: return "checkmark.seal";
    case StageCategory::backlog:
    case StageCategory::unknown: return "circle.dashed";
    }
    return "circle.dashed";
}

std::vector<StatusChip> statusChips(const ProjectDetail& project, const TaskViewFilter& filter,
                                    const std::map<StageCategory, std::int64_t>& counts)
{
    std::vector<StatusChip> chips;
    // This list fixes the order of the chips. It leaves out StageCategory::unknown, so stages of
    // that category get no chip.
    for (StageCategory category : {StageCategory::backlog, StageCategory::ready, StageCategory::inProgress,
                                   StageCategory::review, StageCategory::complete}) {
        const auto stage = project.firstStage(category);
        // A category can be chosen in the filter and still have no chip here. "Show every status"
        // is offered even then, because it depends on the filter alone.
        if (!stage) continue;
        StatusChip chip;
        chip.category = category;
        chip.title = stage->name;
        const auto counted = counts.find(category);
        // A category absent from the counts reads as 0, which the accessible name below puts in
        // the plural: "Doing, 0 Tasks", but "Doing, 1 Task".
        chip.count = counted == counts.end() ? 0 : counted->second;
        chip.on = filter.statuses.contains(category);
        chip.symbol = statusChipSymbol(category);
        chip.accessibleName = chip.title + ", " + std::to_string(chip.count) + " Task" + (chip.count == 1 ? "" : "s");
        chips.push_back(std::move(chip));
    }
    return chips;
}

bool showsEveryStatusButton(const TaskViewFilter& filter)
{
    return !filter.statuses.empty();
}

StatusFilter::StatusFilter(AppModel& model, ProjectDetail project, std::map<StageCategory, std::int64_t> counts,
                           QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project)), counts_(std::move(counts))
{
    setObjectName(QStringLiteral("statusFilter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    everyStatus_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    everyStatus_->setObjectName(QStringLiteral("showEveryStatus"));
    everyStatus_->setText(QStringLiteral("Show every status"));
    // Only the statuses are cleared in the copy, so whatever else the filter holds is written back
    // as it was.
    connect(everyStatus_, &QAbstractButton::clicked, this, [this] {
        auto filter = model_.taskViewFilter();
        filter.statuses.clear();
        model_.setTaskViewFilter(std::move(filter));
    });
    everyStatus_->hide();
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::taskViewFilter) refresh();
    });
    motion_ = new LayoutMotion(*this);
    // Called directly and not through refresh(), so the first chips appear without a motion.
    change();
}

void StatusFilter::setInputs(ProjectDetail project, std::map<StageCategory, std::int64_t> counts)
{
    // Equal inputs stop here, so a caller may pass the same data again without setting off a
    // motion.
    if (project == project_ && counts == counts_) return;
    project_ = std::move(project);
    counts_ = std::move(counts);
    refresh();
}

ChipButton* StatusFilter::chipButton(StageCategory category) const
{
    const auto found = buttons_.find(category);
    return found == buttons_.end() ? nullptr : found->second;
}

void StatusFilter::refresh()
{
    // With the filter's own change: "Show every status" fades in or out with its room.
    motion_->play(Animation::standard(), [this] { change(); });
}

void StatusFilter::change()
{
    auto chips = statusChips(project_, model_.taskViewFilter(), counts_);
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Counts and marks are left out of this comparison on purpose: a count going from 3 to 4 keeps
    // the buttons and only updates them below, while a renamed stage or a category that comes or
    // goes remakes them all.
    const bool sameCategories =
        chips.size() == chips_.size() &&
        std::equal(chips.begin(), chips.end(), chips_.begin(), [](const StatusChip& a, const StatusChip& b) {
            return a.category == b.category && a.title == b.title;
        });
    if (!sameCategories) {
        for (auto& [category, button] : buttons_) {
            row->removeWidget(button);
            button->deleteLater();
        }
        buttons_.clear();
        // Taken out and added again after the new chips, so that it stays behind them in the row.
        row->removeWidget(everyStatus_);
        for (const StatusChip& chip : chips) {
            auto* button = new ChipButton(ChipToggleStyle{chip.symbol}, QString::fromStdString(chip.title), chip.count, this);
            // The click handler needs its own copy, because the chip it comes from lives in a
            // vector that is replaced on the next change.
            const StageCategory category = chip.category;
            // The click flips the chip at once; the filter then confirms it.
            connect(button, &QAbstractButton::clicked, this, [this, category] {
                auto filter = model_.taskViewFilter();
                filter.toggleStatus(category);
                model_.setTaskViewFilter(std::move(filter));
            });
            buttons_[category] = button;
            row->addWidget(button);
        }
        row->addWidget(everyStatus_);
        row->addStretch(1);
    }
    // Replaced only after the comparison above, which needs the old chips. From here buttons_
    // holds an entry for each chip, made just now or kept from before, so at() finds it.
    chips_ = std::move(chips);
    for (const StatusChip& chip : chips_) {
        auto* button = buttons_.at(chip.category);
        button->setCount(chip.count);
        if (button->isChecked() != chip.on) button->setChecked(chip.on);
        button->setAccessibleName(QString::fromStdString(chip.accessibleName));
    }
    const bool offered = showsEveryStatusButton(model_.taskViewFilter());
    // Pressed from the keyboard, it goes as it turns every chip off: the keyboard goes back to the
    // chips, not on to the page under them.
    if (!offered && !chips_.empty()) handOnFocus(*everyStatus_, {buttons_.at(chips_.front().category)});
    everyStatus_->setVisible(offered);
    everyStatusOffered_ = offered;
}

} // namespace kestrove::app
