#include "Kestrove/TaskPage/ChecklistSection.h"

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/RollingLabel.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Views/ProgressLine.h"
#include "Kestrove/TaskPage/PlanActions.h"
#include "Kestrove/TaskPage/PlanAddLine.h"
#include "KestroveKit/Copy/CopyPlan.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

ChecklistRowModel checklistRowModel(const ChecklistStep& step, bool editable)
{
    ChecklistRowModel row;
    row.id = step.id;
    row.title = step.title;
    row.done = step.done;
    row.editable = editable;
    row.checkLabel = std::string(step.done ? Copy::Plan::markNotDone : Copy::Plan::markDone);
    row.titleColour = step.done ? Tokens::Palette::text3 : Tokens::Palette::text1;
    row.struck = step.done;
    if (step.done && step.completedBy) {
        row.initials = step.completedBy->initials;
        row.initialsHelp = Copy::Plan::completedBy(step.completedBy->name);
    }
    return row;
}

// The signal yellow of the progress line, the same in both appearances.
constexpr const ThemedColor& checklistTint = Tokens::Palette::accent;

} // namespace

ChecklistSectionModel checklistSectionModel(const TaskDetail& task)
{
    ChecklistSectionModel model;
    const bool editable = task.permissions.canEdit;
    if (!task.checklistSteps.empty()) model.count = static_cast<int>(task.checklistSteps.size());
    if (task.checklist.total > 0) {
        model.doneLine = Copy::Plan::doneOf(task.checklist.done, task.checklist.total);
        model.progressDone = task.checklist.done;
        model.progressTotal = task.checklist.total;
    }
    for (const auto& step : task.checklistSteps) model.rows.push_back(checklistRowModel(step, editable));
    model.showsAddLine = editable;
    return model;
}

std::optional<std::string> cleanedStepTitle(std::string_view typed)
{
    std::string title = platform::trimmed(typed);
    if (title.empty()) return std::nullopt;
    return title;
}

ChecklistSection::ChecklistSection(AppModel& model, TaskDetail task, bool autofocus, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task))
{
    setObjectName(QStringLiteral("checklistSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Its digits count up and down as steps are ticked.
    doneLine_ = new RollingLabel(QString(), Tokens::Palette::text3, this);
    doneLine_->setFont(systemFont(11.5));
    header_ = new SectionHeader(std::string(Copy::Plan::checklist), std::nullopt, doneLine_, this);
    column->addWidget(header_);
    progress_ = new ProgressLine({0, 0, checklistTint, std::string(Copy::Plan::checklistNoun)}, this);
    column->addWidget(progress_);
    progress_->saysCountsOf(*doneLine_);

    rows_ = makePlanRows(*this, *column);

    addLine_ = new PlanAddLine("plus", std::string(Copy::Plan::addStep), autofocus,
                               [this](std::string typed) { return add(typed); }, this);
    column->addWidget(addLine_);
    apply(false);
}

ChecklistSection::~ChecklistSection() = default;

void ChecklistSection::setTask(TaskDetail task)
{
    if (task == task_) return;
    task_ = std::move(task);
    apply(true);
}

ChecklistRow* ChecklistSection::row(std::int64_t stepId) const
{
    return rows_.rows->rowAs<ChecklistRow>(RowKey(stepId));
}

PlanAddLine* ChecklistSection::addLine() const { return shown_.showsAddLine ? addLine_ : nullptr; }

void ChecklistSection::apply(bool animated)
{
    const auto listed = shown_.count;
    shown_ = checklistSectionModel(task_);
    // The first step or the last one brings or takes the rows' box, and with it the done and
    // progress lines: the section's room follows on the list's curve. Between, the rows' own
    // motion opens and closes theirs.
    const bool reshapes = listed.has_value() != shown_.count.has_value() ||
                          doneLine_->isHidden() == shown_.doneLine.has_value() ||
                          progress_->isHidden() == shown_.progressDone.has_value();
    if (reshapes)
        rows_.motion->play(planListAnimation(), [&] { showModel(listed, animated); }, animated);
    else
        showModel(listed, animated);
}

void ChecklistSection::showModel(std::optional<int> listed, bool animated)
{
    header_->setCount(shown_.count, planListAnimation());
    // The done line stands in the header, below what the section's motion follows: one that goes
    // fades where it stood by itself.
    if (animated && !shown_.doneLine && doneLine_->isVisible())
        fadeOutWhereItStood(*doneLine_, QSizeF(), planListAnimation(), this);
    doneLine_->setVisible(shown_.doneLine.has_value());
    // The done line counts on the curve of what changed it: the list's as a step comes or goes, a
    // tick's own otherwise.
    const Animation& counting = listed != shown_.count ? planListAnimation() : motion(Animation::brisk(), reducesMotion());
    doneLine_->rollTo(shown_.doneLine ? qt(*shown_.doneLine) : QString(), counting);
    progress_->setVisible(shown_.progressDone.has_value());
    progress_->apply({shown_.progressDone.value_or(0), shown_.progressTotal, checklistTint,
                      std::string(Copy::Plan::checklistNoun)});

    std::vector<std::int64_t> ids;
    for (const auto& row : shown_.rows) ids.push_back(row.id);
    const std::int64_t taskId = task_.id;
    rows_.rows->setRows(
        rowKeys(ids),
        [this, taskId](const RowKey&, std::size_t index) -> QWidget* {
            const std::int64_t stepId = shown_.rows[index].id;
            return new ChecklistRow(
                shown_.rows[index],
                [this, taskId, stepId](bool done) { PlanActions::setStepDone(model_, taskId, stepId, done); },
                [this, taskId, stepId] { PlanActions::removeStep(model_, taskId, stepId); }, this);
        },
        [this](const RowKey&, QWidget& row, std::size_t index) {
            static_cast<ChecklistRow&>(row).setRow(shown_.rows[index]);
            return true;
        },
        animated);
    addLine_->setVisible(shown_.showsAddLine);
}

bool ChecklistSection::add(const std::string& typed)
{
    const auto title = cleanedStepTitle(typed);
    if (!title) return false;
    PlanActions::addStep(model_, task_.id, *title);
    return true;
}

} // namespace kestrove::app
